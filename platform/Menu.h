#pragma once
// A menu as data, addressed by command id. The program changes item states only through
// EnableMenuItem; a backend mirrors them into the real menu bar.
#include <functional>
#include <map>
#include <string>
#include <vector>

struct MenuItem {
  int id = 0;        // command id; 0 for a popup or a separator
  std::string text;  // with "&" before the mnemonic
  bool separator = false;
  bool grayed = false;          // initial state
  std::vector<MenuItem> popup;  // the items of a popup
  std::string shortcut;         // its key, in the portable form "Ctrl+P"; empty for none
};

struct MenuTemplate {
  std::string name;  // "ORVANT2"
  std::vector<MenuItem> popups;
};

constexpr int MF_ENABLED = 0;
constexpr int MF_GRAYED = 1;

class TMenu {
 public:
  explicit TMenu(const MenuTemplate& menu);
  const MenuTemplate& Template() const { return template_; }

  // Sets the item `id` to enabled (MF_ENABLED) or grayed (MF_GRAYED).
  void EnableMenuItem(int id, int state);
  bool IsEnabled(int id) const;
  bool Has(int id) const { return grayed_.count(id) != 0; }

  // The backend's mirror: called with (id, enabled) after every change of state.
  void SetObserver(std::function<void(int, bool)> observer) { observer_ = std::move(observer); }

 private:
  void Collect(const std::vector<MenuItem>& items);
  const MenuTemplate& template_;
  std::map<int, bool> grayed_;
  std::function<void(int, bool)> observer_;
};
