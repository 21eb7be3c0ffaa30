#include "Engine/ZXEngineRequests.h"

#include "Actions/HExecuteActionListManager.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Engine/ZXAppDetails.h"
#if __has_include("Macros/MMacroDomain.h")
#include "Macros/MMacroDomain.h"
#define QV_ENGINE_HAS_MACRO_DOMAIN 1
#endif

std::vector<UInt8> ZXEngineRequests::GetApplicationDetails() {
  const ZXAppDetails& details = GetEngineApplicationDetails();
  return std::vector<UInt8>(details.bytes.begin(), details.bytes.end());
}

bool ZXEngineRequests::IsExecuting() { return HExecuteActionListManager::IsAnyExecuting(); }

std::vector<UInt8> ZXEngineRequests::CopyHotKeyListXML() {
#if QV_ENGINE_HAS_MACRO_DOMAIN
  CFContainer<CFMutableArrayRef> macros(GetMacroDomain().CopyMacroList(2));
#else
  CFContainer<CFMutableArrayRef> macros(CFArrayCreateMutable(NULL, 0, &kCFTypeArrayCallBacks));
#endif
  if (!macros.IsValid()) return {};
  CFContainer<CFDataRef> xml(CreateXMLDataFromPropertyList(macros.Get()));
  if (!xml.IsValid()) return {};
  const UInt8* bytes = CFDataGetBytePtr(xml.Get());
  return std::vector<UInt8>(bytes, bytes + CFDataGetLength(xml.Get()));
}

void ZXEngineRequests::DoScript(const std::string&, ScriptDone inDone) {
  inDone(-1, "do script is not available in this engine");
}
