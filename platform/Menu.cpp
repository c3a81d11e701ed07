/*
 * Flattens the menu tree into one map from command id to grayed state, skipping id 0; the template
 * is kept by reference, so it must outlive the menu.
 */
#include "platform/Menu.h"

TMenu::TMenu(const MenuTemplate& menu) : template_(menu) { Collect(menu.popups); }

void TMenu::Collect(const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.id != 0) grayed_[item.id] = item.grayed;
    Collect(item.popup);
  }
}

void TMenu::EnableMenuItem(int id, int state) {
  auto item = grayed_.find(id);
  if (item == grayed_.end()) return;
  item->second = (state == MF_GRAYED);
  if (observer_) observer_(id, !item->second);
}

bool TMenu::IsEnabled(int id) const {
  auto item = grayed_.find(id);
  return item != grayed_.end() && !item->second;
}
