#pragma once
// Draws the stand-in services' own screens over the game: the rewarded video (a full-screen
// overlay with its countdown and a close button) and the store sheet that confirms or cancels
// a purchase. It sits on its own canvas above every game panel and swallows the pointer while
// something shows, as the real SDKs' screens do, and for a moment after a video closes. An ad
// break's video (the ad-break placement) is titled as an advertisement.
#include "platform/core/Component.h"

namespace mf {
class LocalAds;
class LocalPurchasing;
class Text;
class Image;

class ServiceOverlay final : public Component {
  public:
    // Builds the overlay canvas (hidden until needed) and returns its component.
    static ServiceOverlay* Create(Scene& scene, LocalAds* ads, LocalPurchasing* purchasing);

    // How long the screen stays covered after a video closes (real seconds).
    static constexpr float ClosingSeconds = 0.3f;

    void Update() override;
    bool showing() const;

  private:
    void Build();
    LocalAds* ads_ = nullptr;
    LocalPurchasing* purchasing_ = nullptr;
    GameObject* video_ = nullptr;
    GameObject* sheet_ = nullptr;
    GameObject* closeButton_ = nullptr;
    Text* videoTitle_ = nullptr;
    Text* countdown_ = nullptr;
    Text* videoHint_ = nullptr;
    Image* progress_ = nullptr;
    float closingLeft_ = 0.0f;
    Text* sheetTitle_ = nullptr;
    Text* sheetPrice_ = nullptr;
};
} // namespace mf
