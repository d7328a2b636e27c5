#pragma once
// Code templates: named bodies with a description, found by the name typed before the caret
// (matched backwards through a trie of reversed names), kept in "templates.txt" and in the
// settings' stream form. Auto-replace reuses all of it with other flags.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/keywords.h"
#include "platform/shortcut.h"

struct TTemplateEntry {
  std::string Name;  // as stored (lower-cased)
  std::string Description;
  std::string Body;  // line ends are single CRs
};

// Called to insert a body: sender, the name typed (empty when none is replaced), the text.
using TMacroFireEvent = std::function<void(TObject& sender, const std::string& name, std::string& replacement)>;

class TCustomVizodiVidu;
class TMacroKeywords;

// The pop-up template list as the templates see it; the window that shows it implements it
// and, when it is destroyed, takes itself out of the templates' PopupList.
class TTemplatePopupList {
 public:
  // A list that goes takes itself out of its templates.
  virtual ~TTemplatePopupList();
  virtual bool Visible() const = 0;
  // The list loses the focus: it hides and the editor's selection collapses to its end.
  virtual void Exit() = 0;
  TMacroKeywords* Templates = nullptr;  // the templates whose PopupList this is; null once they go
};

class TMacroKeywords : public TKeywords {
 public:
  // Names in ascending order; none until the first template is added.
  using TEntries = std::map<std::string, std::unique_ptr<TTemplateEntry>>;

  TMacroKeywords();
  ~TMacroKeywords() override;
  TMacroKeywords(const TMacroKeywords&) = delete;
  TMacroKeywords& operator=(const TMacroKeywords&) = delete;

  // Whether KEY with SHIFT fires: Active and the shortcut equals ActivationKey.
  virtual bool IsActivateKey(uint16_t key, TShiftState shift) const;

  // Adds or replaces a template. NAME is lower-cased unless CASESENSITIVE; the body's line
  // breaks become single CRs and other control characters but tab become ".".
  void AddMacro(const std::string& name, const std::string& description, const std::string& body,
                bool caseSensitive);
  void Define(const std::string& name, const std::string& description, const std::string& body);
  void Remove(const std::string& name);
  // Empties the trie and forgets every template (Entries becomes none).
  void Reset();
  // True when a template of NAME (case ignored) exists; BODY receives its body.
  bool IsTemplateKnown(const std::string& name, std::string& body) const;
  const TEntries* Entries() const { return entries_.get(); }

  // The longest name that ends at the stream's position (the caret), case ignored: its
  // characters as they stand in the text go to TypedWord and its entry is answered; null
  // (TypedWord untouched) when no name ends there. The stream is left on the name's start.
  const TTemplateEntry* MatchBeforeCaret(TCustomEdStream& stream);

  // A key went down in EDITOR (template_expansion.cpp). With the activation key, a name that
  // ends at the caret is replaced by its body through OnFire (HANDLED then says whether the
  // key is consumed) and the answer is true; otherwise the word before the caret is selected
  // and the pop-up list opens (when allowed) and the answer is false.
  bool KeyPressed(TCustomVizodiVidu& editor, uint16_t& key, TShiftState shift, bool& handled);
  // The pop-up list's items in name order: description, tab, name.
  std::vector<std::string> PopupItems() const;
  // The item to preselect: the first whose name contains TypedWord, else 0.
  int32_t PopupPreselection(const std::vector<std::string>& items) const;
  // Incremental search in the list for the character TYPED (its bytes: several in UTF-8): the
  // item to select, or -1. CONSUMED is false when the list box should handle the character
  // itself.
  int32_t PopupSearch(const std::vector<std::string>& items, std::string_view typed, bool& consumed);
  // Inserts the body of ITEM (a text of PopupItems) into EDITOR; the typed word stays in the
  // text unless the chosen name contains it.
  void FirePopupItem(TCustomVizodiVidu& editor, const std::string& item);
  // Makes LIST (or none) the pop-up list; each side forgets the other when it goes.
  void SetPopupList(TTemplatePopupList* list);

  std::string SearchText;  // typed into the pop-up list for its incremental search
  std::string TypedWord;   // the word found before the caret, or the name just matched
  TShortCut ActivationKey = 0x404A;  // Ctrl+J
  TMacroFireEvent OnFire;
  bool RecreateList = true;  // the next pop-up must be made anew
  // The pop-up list, owned by the editor that made it; set it with SetPopupList.
  TTemplatePopupList* PopupList = nullptr;
  // The widest description and the widest (bold) name of the last pop-up, in pixels.
  int32_t MaxDescWidth = 0;
  int32_t MaxNameWidth = 0;
  bool SavedHideSelection = false;  // the editor's HideSelection while the pop-up is open
  bool Active = true;
  bool SwallowKey = true;  // the activation key is consumed after a direct expansion
  bool IndentBody = true;
  bool CaretMarker = true;  // a "|" in a body marks where the caret goes
  bool AllowPopup = true;

  const char* ClassName() const override { return "TMacroKeywords"; }

 protected:
  void SwapEntries(TMacroKeywords& other);

 private:
  void Invalidate();
  void AddToTrie(const TTemplateEntry& entry);

  std::unique_ptr<TEntries> entries_;
};

class TCodeTemplates : public TMacroKeywords {
 public:
  virtual void Clear() { Reset(); }

  // A source that is not a TCodeTemplates raises Exception "Cannot assign %s to %s".
  void Assign(const TObject& source) override;
  // int32 count; per template in name order: short-string name, short-string description,
  // string body; then the activation key's text (string) and Active (Boolean).
  void SaveToStream(TStream& stream) const override;
  // A failed load leaves the templates as they were.
  void LoadFromStream(TStream& stream) override;

  // The text file: per template "[name | description]" and the body's lines, CR LF ends.
  // Nothing is written while no template list exists. The new file replaces the old one in one
  // rename, so a failed write (EFCreateError) loses nothing.
  void SaveToFile(const std::string& fileName) const;
  // What SaveToFile writes (empty while no template list exists).
  std::string FileText() const;
  // A missing file raises EFOpenError "Cannot open file \"%s\" for reading" and changes
  // nothing; otherwise the file's templates replace all others.
  void LoadFromFile(const std::string& fileName);

  const char* ClassName() const override { return "TCodeTemplates"; }

 protected:
  // Reads the template stream into THIS, which loaders make afresh and swap in on success.
  void ReadStream(TStream& stream);
  // Exchanges what the stream form holds: templates, activation key, Active.
  void SwapContents(TCodeTemplates& other);
};
