#pragma once
// Draws the stand-in services' own screens over the game: the rewarded video (a full-screen
// overlay with its countdown and a close button) and the store sheet that confirms or cancels
// a purchase. It sits on its own canvas above every game panel and swallows the pointer while
// something shows, as the real SDKs' screens do.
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

    void Update() override;
    bool showing() const;

  private:
    void Build();
    LocalAds* ads_ = nullptr;
    LocalPurchasing* purchasing_ = nullptr;
    GameObject* video_ = nullptr;
    GameObject* sheet_ = nullptr;
    Text* countdown_ = nullptr;
    Text* videoHint_ = nullptr;
    Image* progress_ = nullptr;
    Text* sheetTitle_ = nullptr;
    Text* sheetPrice_ = nullptr;
};
} // namespace mf
