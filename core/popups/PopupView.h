#pragma once
// Base of every popup. A popup is open exactly while its object is shown;
// showing and hiding keep the registry's open list in step.
#include "core/popups/CustomEventWithAutoUnsibscribe.h"
#include "core/screens/UIView.h"

namespace Project::App {

class PopupView : public UIView {
public:
    bool IsShow = false;
    // Raised each time the popup is hidden.
    CustomEventWithAutoUnsibscribe OnClose;

    // Every popup says how it closes.
    virtual void Close() = 0;

protected:
    void OnReleaseResource() override;
    virtual void OnCreate() {}

    void Awake() override;
    // Popups that override these call the base first.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Project::App
