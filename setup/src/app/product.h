/*
 * The product texts the installer shows and the names it uses throughout.
 */
#ifndef SETUP_APP_PRODUCT_H
#define SETUP_APP_PRODUCT_H

namespace setup {

inline constexpr const char* kProductName = "Skivra-USB 300";
inline constexpr const char* kBrand = "Kestrane";
inline constexpr const char* kCompany = "Corvane Inc.";
inline constexpr const char* kCompanyTag = "CORVANE";
inline constexpr const char* kBoxCaption = "Setup";

// The property-sheet message that chooses the wizard's buttons, and its flags.
inline constexpr unsigned kSetWizardButtons = 1136;
inline constexpr unsigned kButtonBack = 1, kButtonNext = 2, kButtonFinish = 4;

}  // namespace setup

#endif
