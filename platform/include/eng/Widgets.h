#pragma once
// Umbrella header for the UI widget model.
#include "eng/Button.h"
#include "eng/CanvasGroup.h"
#include "eng/Image.h"
#include "eng/ScreenRect.h"
#include "eng/Slider.h"
#include "eng/Text.h"
#include "eng/Toggle.h"
