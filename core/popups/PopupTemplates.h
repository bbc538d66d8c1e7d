#pragma once

namespace Project::App {

// Registers the templates of the generic popups ("Popups/<Class>").
void RegisterPopupTemplates();

}  // namespace Project::App
