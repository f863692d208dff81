#include "ClassicNumberLocale.h"

// Only this thread's locale changes, so a host's other threads go on in theirs.
ClassicNumberLocale::ClassicNumberLocale() {
  classic_ = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  if (classic_ != static_cast<locale_t>(0)) previous_ = uselocale(classic_);
}

ClassicNumberLocale::~ClassicNumberLocale() {
  if (classic_ == static_cast<locale_t>(0)) return;
  uselocale(previous_);
  freelocale(classic_);
}
