#include "Carbon/internal/FileErrors.h"

#include <cerrno>

#include "Carbon/Files.h"

namespace qvcarbon {

OSErr FileErrorFromErrno(int inErrno) {
  switch (inErrno) {
    case 0: return noErr;
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EEXIST: return dupFNErr;
    case EACCES:
    case EPERM:
    case ELOOP:  // a link where a plain file or folder must be: links are never followed
      return permErr;
    case EROFS: return wPrErr;
    case ENOSPC:
    case EDQUOT: return dskFulErr;
    case ENAMETOOLONG: return bdNamErr;
    case EISDIR: return notAFileErr;
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY: return fBsyErr;
    case EXDEV: return diffVolErr;
    case EMFILE:
    case ENFILE: return tmfoErr;
    case EBADF: return rfNumErr;
    case EINVAL: return paramErr;
    case EFBIG: return fsDataTooBigErr;
    case ENOMEM: return memFullErr;
    case ENOTSUP: return errFSOperationNotSupported;
    default: return ioErr;
  }
}

}  // namespace qvcarbon
