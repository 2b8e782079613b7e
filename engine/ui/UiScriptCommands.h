#pragma once
// Script commands that work the UI as a player would (through the event
// system, with simulated touches at an object's screen centre) and check it:
//   tap NAME | press NAME | release NAME | drag NAME DX DY [SECONDS]
//   key down|up KEY | tilt X Y Z
//   expect text NAME REGEX | expect active NAME true|false
// NAME is an object's name or the tail of its path ("TopBar/Button_Settings").
// Drag distances are canvas units. Missing, inactive or ambiguous names, and
// taps on buttons that are not interactable, fail the script with the
// candidates listed.
namespace engine {

void RegisterUiScriptCommands();

}  // namespace engine
