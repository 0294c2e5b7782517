/*
 * Fills one global record of folder paths, each closed with "/" so that a file name can be
 * appended directly.
 */
#include "app/core/folders.h"

#include "app/core/xjni.h"

XXFile __xxfile;

void XXFile::init() {
    set(XJni::getWritablePath(true), XJni::getCachePath(true), XJni::getExternPath());
}

void XXFile::set(const std::string& writableFolder, const std::string& cacheFolder, const std::string& externalFolder) {
    writable = writableFolder + "/";
    cache = cacheFolder + "/";
    external = externalFolder + "/";
}
