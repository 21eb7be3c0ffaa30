#include "Carbon/internal/DefaultApplications.h"

#include <gio/gio.h>

namespace qvcarbon {

namespace {

std::string IdOf(GAppInfo* inInfo) {
  if (!inInfo) return "";
  const char* id = g_app_info_get_id(inInfo);
  std::string result = id ? id : "";
  g_object_unref(inInfo);
  return result;
}

}  // namespace

std::string DefaultApplicationIdForURI(const std::string& inURI) {
  char* scheme = g_uri_parse_scheme(inURI.c_str());
  if (!scheme) return "";
  const bool isFile = g_ascii_strcasecmp(scheme, "file") == 0;
  std::string id;
  if (isFile) {
    GFile* file = g_file_new_for_uri(inURI.c_str());
    if (GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, NULL, NULL)) {
      if (const char* type = g_file_info_get_content_type(info)) id = IdOf(g_app_info_get_default_for_type(type, FALSE));
      g_object_unref(info);
    }
    g_object_unref(file);
  } else {
    id = IdOf(g_app_info_get_default_for_uri_scheme(scheme));
  }
  g_free(scheme);
  return id;
}

}  // namespace qvcarbon
