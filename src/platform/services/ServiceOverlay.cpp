/*
 * Draws two full-screen panels over the game, one for a rewarded video or ad break and one for the
 * store sheet. Create builds both once, hidden, and from then on Update polls the ads and
 * purchasing services each frame and copies their state into the widgets. Buttons go the other
 * way: they call the service and leave the panels alone, so a panel changes only when Update sees
 * the new state. Either service may be null, and its panel then stays hidden.
 */
#include "platform/services/ServiceOverlay.h"

#include "platform/core/Scene.h"
#include "platform/render/Atlas.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalPurchasing.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

#include <cmath>

namespace mf {
namespace {
GameObject* Box(Scene& s, GameObject* parent, const std::string& name, Vec2 size, Vec2 pos,
                const std::string& sprite, Color c) {
    GameObject* o = s.CreateObject(name, parent);
    o->AddComponent<RectTransform>(size);
    // A sprite found in the atlas is drawn untinted and the colour is dropped; with an empty or
    // missing name the box is a plain rectangle in that colour.
    const bool has = !sprite.empty() && Atlas::Main().Find(sprite);
    o->AddComponent<Image>(has ? sprite : std::string(), has ? Color::White() : c);
    o->localPosition = pos;
    return o;
}

Text* Label(Scene& s, GameObject* parent, const std::string& name, const std::string& text, int size,
            Vec2 pos, Vec2 box = {800, 120}, Color c = Color::White()) {
    GameObject* o = s.CreateObject(name, parent);
    o->AddComponent<RectTransform>(box);
    o->localPosition = pos;
    auto* t = o->AddComponent<Text>(text, size, c);
    t->outline = true;
    return t;
}
} // namespace

ServiceOverlay* ServiceOverlay::Create(Scene& scene, LocalAds* ads, LocalPurchasing* purchasing) {
    GameObject* root = Canvas::Create(scene, "ServiceOverlay", 10000);
    auto* o = root->AddComponent<ServiceOverlay>();
    o->ads_ = ads;
    o->purchasing_ = purchasing;
    // Build comes after the service pointers are set and must run before Update or showing(),
    // which use the panels without a null check.
    o->Build();
    return o;
}

void ServiceOverlay::Build() {
    Scene& s = scene();
    GameObject* root = gameObject();
    video_ = Box(s, root, "RewardedVideo", {1080, 1920}, {0, 0}, "", Color::Rgb(8, 6, 16, 240));
    Box(s, video_, "VideoFrame", {900, 900}, {0, 80}, "panel_frame", Color::Rgb(60, 44, 90));
    videoTitle_ = Label(s, video_, "VideoTitle", "Rewarded video", 72, {0, 430});
    countdown_ = Label(s, video_, "VideoCountdown", "5", 260, {0, 120}, {600, 300}, Color::Rgb(255, 214, 90));
    videoHint_ = Label(s, video_, "VideoHint", "", 48, {0, -120});
    GameObject* barBack =
        Box(s, video_, "VideoBar", {700, 40}, {0, -230}, "bar_back", Color::Rgb(30, 20, 40));
    GameObject* bar =
        Box(s, barBack, "VideoBarFill", {700, 40}, {0, 0}, "bar_fill", Color::Rgb(90, 210, 110));
    // Kept because Update moves the bar through this image's fillAmount.
    progress_ = bar->GetComponent<Image>();
    GameObject* close =
        Box(s, video_, "VideoCloseButton", {130, 130}, {400, 830}, "close_button", Color::Rgb(200, 60, 60));
    // The listener captures this and reads ads_ at the click, so the overlay has to outlive its
    // buttons; they belong to its own object tree.
    close->AddComponent<Button>()->onClick.AddListener([this] {
        if (ads_) ads_->Close();
    });
    closeButton_ = close;
    video_->SetActive(false);

    sheet_ = Box(s, root, "StoreSheet", {1080, 1920}, {0, 0}, "", Color::Rgb(8, 6, 16, 200));
    Box(s, sheet_, "SheetFrame", {960, 700}, {0, -500}, "panel_frame", Color::Rgb(60, 44, 90));
    Label(s, sheet_, "SheetHeader", "Confirm purchase", 64, {0, -230});
    sheetTitle_ = Label(s, sheet_, "SheetProduct", "", 52, {0, -380});
    sheetPrice_ = Label(s, sheet_, "SheetPrice", "", 80, {0, -490}, {800, 120}, Color::Rgb(255, 214, 90));
    GameObject* buy =
        Box(s, sheet_, "SheetBuyButton", {380, 140}, {-210, -680}, "button_green", Color::Rgb(70, 180, 80));
    Label(s, buy, "Label", "Buy", 60, {0, 0}, {380, 140});
    buy->AddComponent<Button>()->onClick.AddListener([this] {
        if (purchasing_) purchasing_->ConfirmSheet();
    });
    GameObject* cancel = Box(s, sheet_, "SheetCancelButton", {380, 140}, {210, -680}, "button_grey",
                             Color::Rgb(120, 120, 130));
    Label(s, cancel, "Label", "Cancel", 60, {0, 0}, {380, 140});
    cancel->AddComponent<Button>()->onClick.AddListener([this] {
        if (purchasing_) purchasing_->CancelSheet();
    });
    sheet_->SetActive(false);
}

// Tests the panels and not the services, so it stays true through the closing moment after a video
// has ended.
bool ServiceOverlay::showing() const {
    return video_->activeSelf() || sheet_->activeSelf();
}

void ServiceOverlay::Update() {
    const bool videoOn = ads_ && ads_->Video().showing;
    if (videoOn) {
        // Set again on every frame the video shows, so the closing time starts counting from the
        // last such frame, and a new video that begins during the closing gets a full one of its
        // own.
        closingLeft_ = ClosingSeconds;
        closeButton_->SetActive(true);
    } else if (video_->activeSelf()) {
        // Closing: the screen stays covered a moment longer, so that the taps of a player still
        // tapping at the video land on nothing rather than on the game appearing under it.
        closeButton_->SetActive(false);
        // Unscaled time keeps the cover from getting stuck when the game's time scale is zero.
        closingLeft_ -= scene().time.unscaledDeltaTime;
    }
    // The first frame after the video still finds the panel active, which is what starts the
    // closing; once the time has run out the panel goes inactive and neither branch above runs
    // again.
    const bool covered = videoOn || (video_->activeSelf() && closingLeft_ > 0.0f);
    if (video_->activeSelf() != covered) video_->SetActive(covered);
    // While closing, this is skipped and the panel keeps its last texts and bar.
    if (videoOn) {
        const RewardedVideoState& v = ads_->Video();
        const bool adBreak = v.placement == Ads::AdBreakPlacement;
        videoTitle_->text = adBreak ? "Advertisement" : "Rewarded video";
        // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1; a zero does not appear while
        // time remains.
        countdown_->text = v.canClose ? "OK" : std::to_string(int(std::ceil(v.secondsLeft)));
        // The reward is for a video watched to its end; an ad break has none.
        videoHint_->text = adBreak      ? (v.canClose ? "Close the ad" : "Close it whenever you like")
                           : v.canClose ? "Finished! Close the video"
                                        : "Watch to the end for the reward";
        // The share already watched: 30 seconds with 7.5 left gives 1 - 0.25 = 0.75. A length of
        // zero or less counts as full, which also avoids dividing by zero.
        progress_->fillAmount =
            v.canClose || v.seconds <= 0.0f ? 1.0f : Clamp01(1.0f - v.secondsLeft / v.seconds);
    }
    // Read after the video part and independently of it, so both panels can be active in the same
    // frame.
    const bool sheetOn = purchasing_ && purchasing_->Sheet().has_value();
    if (sheet_->activeSelf() != sheetOn) sheet_->SetActive(sheetOn);
    if (sheetOn) {
        // Copied every frame, so a sheet replaced by another between two frames still shows the
        // right product and price. The title is the product id itself, not a display name.
        sheetTitle_->text = purchasing_->Sheet()->productId;
        sheetPrice_->text = purchasing_->Sheet()->priceText;
    }
}
} // namespace mf
