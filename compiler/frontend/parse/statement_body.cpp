// Adapter from the module parser to the statement parsers.
#include "frontend/parse/statement_body.h"

#include "frontend/parse/module_state.h"

namespace tv {

StatementBodyParser::StatementBodyParser() = default;
StatementBodyParser::~StatementBodyParser() = default;

void StatementBodyParser::ForgetFile() {
  parsers_.reset();
  frontEnd_ = nullptr;
}

StatementParsers &StatementBodyParser::Parsers(ModuleEnv &env) {
  if (!parsers_ || frontEnd_ != &env.fe) {
    parsers_.reset();
    parsers_ = std::make_unique<StatementParsers>(env.fe.pc, env.fe.expr, outside_);
    frontEnd_ = &env.fe;
  }
  return *parsers_;
}

void StatementBodyParser::Attach(ModuleEnv &env) { Parsers(env); }

namespace {

// The B, I, Q and R switches inside a statement part become switch
// statements (code 153, letter * 256 + state), so that the code generator
// applies each where it stands; a part begins with the switches that
// differ from the file's start.
class SwitchMarkers : public DirectiveHooks {
 public:
  SwitchMarkers(ModuleEnv &env) : env_(env), source_(env.fe.scanner.Source()), saved_(source_.Hooks()) {
    const SwitchStates &start = env.fe.ctx.settings.switches;
    const SwitchStates &now = env.fe.ctx.fileSettings.switches;
    for (char letter : {'B', 'I', 'Q', 'R'})
      if (start[letter] != now[letter]) SwitchMarker(uint32_t(letter) * 256 + now[letter]);
    source_.SetHooks(this);
    source_.SetStatementPartMarkers(true);
  }
  ~SwitchMarkers() override {
    source_.SetStatementPartMarkers(false);
    source_.SetHooks(saved_);
  }
  void ResourceFile(const std::string &name) override {
    if (saved_) saved_->ResourceFile(name);
  }
  void SwitchMarker(uint32_t marker) override {
    TreeBuilder &trees = env_.fe.trees;
    CodeNode *n = trees.NewCodeNode(tkSwitchMarker, nullptr, nullptr);
    n->Info.value = int32_t(marker);
    n->Shareable = 0;
    trees.AppendStatement(n);
  }

 private:
  ModuleEnv &env_;
  SourceInput &source_;
  DirectiveHooks *saved_;
};

}  // namespace

void StatementBodyParser::ParseCompound(ModuleEnv &env, RoutineContext &routine) {
  SwitchMarkers markers(env);
  Parsers(env).ParseBody(routine);
}

void StatementBodyParser::ParseAsmBody(ModuleEnv &env, RoutineContext &routine) {
  Parsers(env).ParseAsmBody(routine);
}

void StatementBodyParser::ParseStatementList(ModuleEnv &env, RoutineContext &routine) {
  SwitchMarkers markers(env);
  Parsers(env).ParseStatementList(routine);
}

}  // namespace tv
