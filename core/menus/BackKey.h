#pragma once
// The back key (Escape, or the system's back button): every screen closes the
// upper popup first and otherwise does what its own back button does.
namespace Project::App::BackKey {

// True in the frame the back key went down, for the first screen that asks.
bool Pressed();
// Closes the upper open popup; true when one was open (the key is used up).
bool CloseUpperPopup();

}  // namespace Project::App::BackKey
