#pragma once
namespace Project::App {

// The rooms and the houses, and the world's templates (economy and task popups,
// the wallet, the restore view points).
void RegisterWorldScenes();

}  // namespace Project::App
