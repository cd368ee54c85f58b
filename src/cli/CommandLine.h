#pragma once
// The one reader of the commands' words. A command lists its options; the words are read in
// order and each value is handed to the command when its option is met, so that the first
// wrong word is the one reported, whatever follows it.
//
// "--name VALUE" and "--name=VALUE" both give a value, even a VALUE that starts with "--".
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tagwright {

// The usage error of a command line, without the tool's name; nothing when the words were right.
using UsageMessage = std::optional<std::string>;

struct Option {
  enum class Kind {
    Value,  // takes a value
    Flag,   // takes none; "--name=VALUE" is a usage error
    Help,   // only the whole word "--name": reading ends there, and the command shows its usage
  };
  std::string_view name;  // with its dashes: "--type"
  Kind kind = Kind::Flag;
  // Value: takes the value, or gives the usage error of a value the option does not allow.
  std::function<UsageMessage(std::string_view value)> take = {};
  // Flag and Help: set when the option is given.
  bool* given = nullptr;
};

Option ValueOption(std::string_view name, std::function<UsageMessage(std::string_view value)> take);
// An option whose value is kept as it is given; the last one given counts.
Option ValueOption(std::string_view name, std::optional<std::string>& value);
// An option whose value is a whole number from least to most, written plainly ("12").
Option WholeNumberOption(std::string_view name, long long least, long long most, std::optional<long long>& value);
// An option whose value is a number from least to most, written plainly ("0.5"); `what` names
// its unit in the usage error ("a number of points").
Option NumberOption(std::string_view name, double least, double most, std::string_view what,
                    std::optional<double>& value);
Option FlagOption(std::string_view name, bool& given);
// "--help" that ends the reading where it stands.
Option HelpOption(bool& given);

// Takes one operand (a word that is no option), or gives the usage error of one too many.
using OperandTaker = std::function<UsageMessage(const std::string& word)>;

// Reads the words after the command's name. A command with operands takes each word that does
// not start with "--" (a single dash does not start an option: "-12" is an operand), and every
// word after "--", as an operand; a word that starts with "--" and is none of its options is an
// unknown option. A command without operands (no operand taker) calls every word that is none
// of its options an unknown argument, "--" among them.
UsageMessage ReadCommandLine(std::span<const std::string> args, std::span<const Option> options,
                             const OperandTaker& operand = {});

}  // namespace tagwright
