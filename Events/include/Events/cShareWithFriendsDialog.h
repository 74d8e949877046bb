// cShareWithFriendsDialog: the share-with-friends offer's dialog, laid out by
// "bank/share_with_friends.xml" (its root): a "close" button and the union
// "share_with_friends_union" with the "countdown", the "amount" and one union
// per listed offer, named like it, which runs that offer's own action.
#pragma once

#include "Gui/dialogs/cTemplateDialog.h"

namespace Engine {
class iXML;
}

class cShareWithFriendsDialog : public cTemplateDialog {
 public:
  explicit cShareWithFriendsDialog(Engine::iXML* document);
  // The dialog's id when a child was clicked, else 0; "close" closes it.
  std::int32_t update(float elapsed) override;
};
