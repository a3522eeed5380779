#pragma once

#include <QString>

// The bash completion script for `ovalith`: commands, options and the accepted values of each
// option, taken from the same tables the commands use. packaging/bash-completion/ovalith is
// this text (`ovalith --bash-completion > packaging/bash-completion/ovalith`); a test keeps the
// two equal.
namespace BashCompletion {
QString script();
} // namespace BashCompletion
