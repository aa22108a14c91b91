#pragma once
// A mail URL as the link class escapes it before a mail program gets it.
#include <string>

#include "links/linkbright_class.h"

namespace test_support {

inline std::string EscapedMailUrl(const std::string& url) {
  vrLinkbrightClass link;
  link.URLToRun = url;
  link.MakeEmailURLSafe();
  return link.URLToRun;
}

}  // namespace test_support
