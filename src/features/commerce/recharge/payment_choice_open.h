#pragma once

namespace commerce {

/// Shows the choice of how to pay for the recharge entry `id` of the kind `type`.
void openPaymentChoice(int id, int type);

}  // namespace commerce
