// The one class descriptor of the library: it makes skeleton exporters.
#pragma once

#include "PluginInterfaces.h"

class BrantwickClassDesc : public ClassDesc {
 public:
  int IsPublic() override;
  PluginObject* Create(bool loading) override;
  const char* ClassName() override;
  SuperClassId GetSuperClassId() override;
  ClassId GetClassId() override;
  const char* Category() override;
};

constexpr ClassId kBrantwickClassId{0x02542673u, 0x781CB233u};
