#include "Utility/ApplicationURLs.h"

#include "CoreFoundation/CFBundle.h"
#include "CoreFoundation/CFURL.h"
#include "Carbon/LaunchServices.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"

const CFStringRef zxEngineAppName = CFSTR("Quorvane Engine.app");

namespace {

// The folder above, when its own name is the expected one; the assertion is logged otherwise.
CFURLRef CopyParentNamed(CFURLRef inURL, CFStringRef inName) {
  CFURLRef parent = CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, inURL);
  if (!parent) return NULL;
  const bool named = CFCS(parent->CopyLastPathComponent())->IsEqual(inName);
  XAssert( named );
  if (named) return parent;
  CFRelease(parent);
  return NULL;
}

}  // namespace

CFURLRef CopyEditorApplicationURL() {
  CFBundleRef bundle = CFBundleGetMainBundle();
  if (!bundle) return NULL;
  CFContainer<CFURLRef> url(CFBundleCopyBundleURL(bundle));
  if (url.IsNull()) return NULL;
  XAssert( CFCS(url->CopyLastPathComponent())->IsEqual( zxEngineAppName ) );
  CFContainer<CFURLRef> resources(CopyParentNamed(url.Get(), CFSTR("Resources")));
  if (resources.IsNull()) return NULL;
  CFContainer<CFURLRef> contents(CopyParentNamed(resources.Get(), CFSTR("Contents")));
  if (contents.IsNull()) return NULL;
  return CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, contents.Get());
}

void OpenEditorApplication() {
  CFContainer<CFURLRef> editor(CopyEditorApplicationURL());
  if (editor.IsValid()) LSOpenCFURLRef(editor.Get(), NULL);
}
