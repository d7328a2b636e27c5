#pragma once
// What a highlighter may ask of an editor control that uses it. The control implements it,
// so a highlighter calls back into its editors without knowing the control class.
class TCustomVizodiViduParser;
class TSM_Settings;

class TParserClient {
 public:
  // PARSER goes away: every slot of the client that holds it is emptied.
  virtual void ParserRemoved(TCustomVizodiViduParser* parser) = 0;
  // The settings of a highlighter of the client changed: its active slot is taken up again.
  virtual void ParserSettingsChanged() = 0;
  // The client counts among the users of SETTINGS (their display resources live while it
  // does), or no longer.
  virtual void UseParserSettings(TSM_Settings& settings) = 0;
  virtual void LeaveParserSettings(TSM_Settings& settings) = 0;

 protected:
  ~TParserClient() = default;
};
