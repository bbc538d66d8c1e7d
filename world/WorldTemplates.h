#pragma once

namespace Project::App {

// Registers the templates of the wallet, the currency popups, the shop, the
// daily rewards and the idle advice ("Popups/<Class>", "Prefabs/UI/<Class>").
void RegisterWorldTemplates();

}  // namespace Project::App
