/*
 * Builds an HTTP address from the host options; nothing in it is escaped.
 */
#include "online/http/online_http.h"

#include "platform/sys.h"

std::string OnlineHttp_ServerUrl(const char* path) {
  const HostOptions& options = Host_GetOptions();
  return std::string("http://") + options.onlineServer + ":" + std::to_string(options.onlineHttpPort) + path;
}
