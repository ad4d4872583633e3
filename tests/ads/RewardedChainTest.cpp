#include "AdsSceneFixture.h"
