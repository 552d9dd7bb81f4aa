#pragma once
// A GIS application for tests: records every statement, expression, menu
// command and callback registration, and answers expressions from a table
// (an expression not in it fails). Started once, it keeps running, so a later
// link attaches to it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/GisAutomation.h"

namespace tv {

class ScriptedGisApplication : public GisApplication {
 public:
  bool Do(const std::string& statement) override {
    statements.push_back(statement);
    if (onDo) return onDo(statement);
    return failingStatements.count(statement) == 0;
  }
  std::optional<std::string> Eval(const std::string& expression) override {
    evaluated.push_back(expression);
    if (evaluator) {
      if (auto answer = evaluator(expression)) return answer;
    }
    auto it = answers.find(expression);
    if (it == answers.end()) return std::nullopt;
    return it->second;
  }
  bool RunMenuCommand(int32_t command) override {
    menuCommands.push_back(command);
    if (onMenuCommand) return onMenuCommand(command);
    return failingCommands.count(command) == 0;
  }
  void SetCallback(std::weak_ptr<GisCallback> target) override {
    callback = std::move(target);
    ++callbacksSet;
  }
  int32_t LastErrorCode() const override { return lastError; }
  void SetLastErrorCode(int32_t code) override { lastError = code; }

  // Answers "NumTables()" and "TableInfo(i,1)" with these names.
  void SetTables(const std::vector<std::string>& names) {
    for (auto it = answers.begin(); it != answers.end();)
      it = it->first.rfind("TableInfo(", 0) == 0 ? answers.erase(it) : std::next(it);
    answers["NumTables()"] = std::to_string(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
      answers["TableInfo(" + std::to_string(i + 1) + ",1)"] = names[i];
  }
  // The callback object now registered, null when none or gone.
  std::shared_ptr<GisCallback> Callback() const { return callback.lock(); }

  std::map<std::string, std::string> answers;
  // Consulted before the table; nothing falls through to it.
  std::function<std::optional<std::string>(const std::string&)> evaluator;
  std::set<std::string> failingStatements;
  std::set<int32_t> failingCommands;
  std::function<bool(const std::string&)> onDo;
  std::function<bool(int32_t)> onMenuCommand;

  std::vector<std::string> statements;
  std::vector<std::string> evaluated;
  std::vector<int32_t> menuCommands;
  std::weak_ptr<GisCallback> callback;
  int callbacksSet = 0;
  int32_t lastError = 0;
};

class ScriptedGisAutomation : public GisAutomation {
 public:
  enum class Mode { Running, Startable, NotRegistered, CannotStart };

  std::shared_ptr<GisApplication> GetRunning(const std::string& progId) override {
    askedFor.push_back(progId);
    return mode == Mode::Running ? app : nullptr;
  }
  std::shared_ptr<GisApplication> Create(const std::string& progId, int32_t& error) override {
    askedFor.push_back(progId);
    ++starts;
    if (mode == Mode::NotRegistered) {
      error = kGisNotRegistered;
      return nullptr;
    }
    if (mode == Mode::CannotStart) {
      error = kGisCannotStart;
      return nullptr;
    }
    mode = Mode::Running;
    return app;
  }

  Mode mode = Mode::Startable;
  std::shared_ptr<ScriptedGisApplication> app = std::make_shared<ScriptedGisApplication>();
  std::vector<std::string> askedFor;
  int starts = 0;
};

}  // namespace tv
