# The maker's details, set at configure time, for example
#   cmake --preset default -DTUVEK_MAKER_COMPANY="Etiketa s.r.o." -DTUVEK_MAKER_WEB=https://etiketa.example
set(TUVEK_MAKER_COMPANY "Výrobce s.r.o." CACHE STRING "Maker's company name")
set(TUVEK_MAKER_STREET "Ulice 1" CACHE STRING "Maker's street address")
set(TUVEK_MAKER_CITY "000 00 Město" CACHE STRING "Maker's postcode and city")
set(TUVEK_MAKER_PHONE "+420 000 000 000" CACHE STRING "Maker's telephone number")
set(TUVEK_MAKER_FAX "+420 000 000 001" CACHE STRING "Maker's fax number")
set(TUVEK_MAKER_EMAIL "info@example.org" CACHE STRING "Maker's e-mail address")
set(TUVEK_MAKER_WEB "https://www.example.org" CACHE STRING "Maker's web address, with its scheme")

# The link in the about block opens it in a web browser: nothing but a web address will do.
if(NOT TUVEK_MAKER_WEB MATCHES "^https?://[^ \t\r\n]+$")
  message(FATAL_ERROR "TUVEK_MAKER_WEB must be a web address with its scheme, "
    "http:// or https://, got \"${TUVEK_MAKER_WEB}\"")
endif()
