#pragma once
// Script commands that read and write the store the running game uses:
//   expect pref KEY VALUE                   numbers compare numerically, floats within 1e-4
//   set pref KEY int|float|string VALUE
namespace engine {

void RegisterStoreScriptCommands();

}  // namespace engine
