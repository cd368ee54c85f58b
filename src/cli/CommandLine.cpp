#include "cli/CommandLine.h"

#include <charconv>

#include <algorithm>
#include <utility>

#include "common/Cp1252.h"

namespace tagwright {

Option ValueOption(std::string_view name, std::function<UsageMessage(std::string_view value)> take) {
  return {name, Option::Kind::Value, std::move(take)};
}

Option ValueOption(std::string_view name, std::optional<std::string>& value) {
  return ValueOption(name, [&value](std::string_view given) -> UsageMessage {
    value = std::string(given);
    return std::nullopt;
  });
}

Option WholeNumberOption(std::string_view name, long long least, long long most, std::optional<long long>& value) {
  return ValueOption(name, [name, least, most, &value](std::string_view given) -> UsageMessage {
    long long n = 0;
    const auto [end, ec] = std::from_chars(given.data(), given.data() + given.size(), n);
    if (ec != std::errc() || end != given.data() + given.size() || n < least || n > most)
      return std::string(name) + " takes a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
             ", not \"" + ShownText(given) + "\"";
    value = n;
    return std::nullopt;
  });
}

namespace {

std::string Shortest(double number) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, number).ptr);
}

}  // namespace

Option NumberOption(std::string_view name, double least, double most, std::string_view what,
                    std::optional<double>& value) {
  return ValueOption(name, [=, &value](std::string_view given) -> UsageMessage {
    double number = 0;
    const auto [end, ec] = std::from_chars(given.data(), given.data() + given.size(), number);
    if (ec != std::errc() || end != given.data() + given.size() || !(number >= least && number <= most))
      return std::string(name) + " takes " + std::string(what) + " from " + Shortest(least) + " to " + Shortest(most) +
             ", not \"" + ShownText(given) + "\"";
    value = number;
    return std::nullopt;
  });
}

Option FlagOption(std::string_view name, bool& given) { return {name, Option::Kind::Flag, {}, &given}; }

Option HelpOption(bool& given) { return {"--help", Option::Kind::Help, {}, &given}; }

UsageMessage ReadCommandLine(std::span<const std::string> args, std::span<const Option> options,
                             const OperandTaker& operand) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (operand) {
      if (optionsEnded || !arg.starts_with("--")) {
        if (UsageMessage message = operand(arg)) return message;
        continue;
      }
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
    }
    const std::size_t eq = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, eq);
    const bool hasValue = eq != std::string::npos;
    const auto option = std::ranges::find_if(
        options, [&](const Option& o) { return o.name == name && (o.kind != Option::Kind::Help || !hasValue); });
    if (option == options.end()) return (operand ? "unknown option \"" : "unknown argument \"") + ShownText(arg) + "\"";

    switch (option->kind) {
      case Option::Kind::Help: *option->given = true; return std::nullopt;
      case Option::Kind::Flag:
        if (hasValue) return std::string(name) + " takes no value";
        *option->given = true;
        break;
      case Option::Kind::Value: {
        std::string_view value;
        if (hasValue) {
          value = std::string_view(arg).substr(eq + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          return std::string(name) + " needs a value";
        }
        if (UsageMessage message = option->take(value)) return message;
        break;
      }
    }
  }
  return std::nullopt;
}

}  // namespace tagwright
