#pragma once

#include "cli/Command.h"

// The run functions of the commands, each defined in its own file.
namespace nomenta::cli {

int RunVersion(std::span<const std::string> args, TCliIo io);
int RunText(std::span<const std::string> args, TCliIo io);
int RunNew(std::span<const std::string> args, TCliIo io);
int RunDump(std::span<const std::string> args, TCliIo io);
int RunHeader(std::span<const std::string> args, TCliIo io);
int RunNames(std::span<const std::string> args, TCliIo io);
int RunCheck(std::span<const std::string> args, TCliIo io);
int RunCard(std::span<const std::string> args, TCliIo io);
int RunLan(std::span<const std::string> args, TCliIo io);
int RunReport(std::span<const std::string> args, TCliIo io);

} // namespace nomenta::cli
