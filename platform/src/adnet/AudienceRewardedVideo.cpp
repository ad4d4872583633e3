#include "eng/ads/AudienceRewardedVideo.h"

#include "eng/ads/AudienceNetwork.h"

namespace eng::ads {

void AudienceRewardedVideo::dispose() {
    if (disposed_) return;
    disposed_ = true;
    network_.forget(this);  // may destroy this object: nothing after this line
}

}  // namespace eng::ads
