// Numbers in the C locale's form on this thread while an instance lives, whatever locale the
// host process has set: a ".skl" file written with a decimal comma would read back as other
// numbers.
#pragma once

#include <locale.h>

class ClassicNumberLocale {
 public:
  ClassicNumberLocale();
  ~ClassicNumberLocale();  // puts the thread's previous locale back
  ClassicNumberLocale(const ClassicNumberLocale&) = delete;
  ClassicNumberLocale& operator=(const ClassicNumberLocale&) = delete;

 private:
  locale_t classic_ = static_cast<locale_t>(0);
  locale_t previous_ = static_cast<locale_t>(0);
};
