#include "state/OnScreenMessage.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "state/OpenPanels.h"

namespace mf {
void OnScreenMessage::Start() {
    Instance.Publish(this);
}

void OnScreenMessage::DestroyObject(GameObject* x) {
    if (x) scene().Destroy(x);
    messageIsVisible = false;
}

Routine OnScreenMessage::Message(std::string sprite) {
    if (messageIsVisible || !messageTemplate.build) co_return;
    messageIsVisible = true;
    Ref<GameObject> message = scene().Instantiate(messageTemplate, messageParent.get());
    MessageParts* parts = message->GetComponent<MessageParts>();
    if (Image* image = parts ? parts->picture.get() : nullptr) {
        // The template's picture has no art of its own and so wears the stand-in colour; the
        // wording's art shows in its own colours, or it reads dark grey on black.
        image->sprite = sprite;
        if (HasSprite(sprite)) image->color = Color::White();
    }
    if (Button* button = parts ? parts->close.get() : nullptr)
        button->onClick.AddListener([this, message] { DestroyObject(message.get()); });
    // Back closes the message as its cross does. On the list, it holds the board while it shows.
    OpenPanels::Open(
        message.get(), "Message",
        [this, message] {
            if (message) DestroyObject(message.get());
        },
        true);
    co_await Wait(1.0f);
    // Closed early by its button: that already cleared the flag, and a newer message may own it.
    if (!message) co_return;
    messageIsVisible = false;
    scene().Destroy(message.get());
}
Routine OnScreenMessage::Notice(std::string sprite) {
    if (!messageTemplate.build) co_return;
    Ref<GameObject> notice = scene().Instantiate(messageTemplate, messageParent.get());
    notice->name = "Notice";
    notice->localPosition = {0, noticeHeight};
    MessageParts* parts = notice->GetComponent<MessageParts>();
    if (Image* frame = parts ? parts->frame.get() : nullptr) frame->raycastTarget = false;
    if (Button* button = parts ? parts->close.get() : nullptr)
        button->onClick.AddListener([this, notice] {
            if (notice) scene().Destroy(notice.get());
        });
    if (Image* image = parts ? parts->picture.get() : nullptr) {
        image->raycastTarget = false;
        image->sprite = sprite;
        if (HasSprite(sprite)) image->color = Color::White();
    }
    co_await Wait(noticeSeconds);
    if (notice) scene().Destroy(notice.get());
}
} // namespace mf
