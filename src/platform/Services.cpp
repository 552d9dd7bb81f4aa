#include "platform/Services.h"

namespace tv {

Services& Platform() {
  static Services services;
  return services;
}

}  // namespace tv
