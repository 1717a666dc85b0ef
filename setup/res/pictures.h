/*
 * setup's pictures; see pictures.cpp.
 */
#ifndef SETUP_RES_PICTURES_H
#define SETUP_RES_PICTURES_H

namespace setup::res {

void RegisterPictures();

}  // namespace setup::res

#endif
