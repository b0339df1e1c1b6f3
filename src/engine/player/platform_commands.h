// The player's commands for the simulated platform, one a line:
//   java reply CLASS METHOD JSON   the next calls of CLASS.METHOD answer JSON (of the declared type)
//   java throw CLASS METHOD TEXT   they throw TEXT ("java.io.IOException: disk full"; a plain text is
//                                  a java.lang.RuntimeException)
//   java send OBJECT METHOD TEXT   the Java side sends METHOD(TEXT) to the scene object OBJECT
//   java handles                   logs "java handles open=N"
//   device KEY JSON                sets the device fact KEY (see engine/java/answers.h, device.h)
//   device deeplink URL            a deep link opens the running app
//   screen load FILE               the screen shows a PNG or JPEG file (relative to the app folder)
//   sdk attribution changed JSON   the attribution SDK reports a changed attribution record
//   sdk attribution deferred URL   the attribution SDK delivers a deferred deep link
// ConfigureSimulatedPlatform reads the settings "platform.journal" and "platform.fixture", takes the
// launch URL and makes the screen's picture what cameras render. Main thread.
#pragma once

#include <string>

namespace engine {

struct PlayerOptions;

// Registers the verbs java, device, screen and sdk in the player's command table.
void AddPlatformCommands();
// Runs one of these lines; false when it is none of them. A malformed one logs its usage and counts
// as handled.
bool RunPlatformCommand(const std::string& line);
void ConfigureSimulatedPlatform(const PlayerOptions& options);

}  // namespace engine
