# Builds the Windows Installer package of OstrelAdmin with wixl and msibuild (msitools):
#   cmake -DVERSION=1.2.3 -DSTAGE=<folder> -DICON=<file.ico> -DOUTPUT=<file.msi> -P BuildMsi.cmake
# STAGE holds the files that the package installs (ostrel-admin.exe, ostrel-config.exe,
# OSTREL.TXT, ostrel-config.txt and rollout/ with the detection and remediation scripts). The product code is made from the version, so that a package built again of the
# same version is the same product, and every version a product of its own that replaces the
# lower ones (the UpgradeCode of OstrelAdmin.wxs).
foreach(variable VERSION STAGE ICON OUTPUT)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "VERSION must be MAJOR.MINOR.PATCH, not '${VERSION}'")
endif()
set(here ${CMAKE_CURRENT_LIST_DIR})
set(upgrade_code 14C118D0-1398-4C08-829C-B724AA49E62D)
file(STRINGS ${here}/OstrelAdmin.wxs wxs_upgrade_code REGEX "UpgradeCode=\"${upgrade_code}\"")
if(NOT wxs_upgrade_code)
  message(FATAL_ERROR "OstrelAdmin.wxs does not carry the UpgradeCode ${upgrade_code}")
endif()
string(UUID product_code NAMESPACE ${upgrade_code} NAME "OstrelAdmin ${VERSION}" TYPE SHA1 UPPER)

find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)

# wixl takes its sources by relative names: it builds in a folder that holds all of them.
set(work ${OUTPUT}.work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/files)
file(COPY ${STAGE}/ostrel-admin.exe ${STAGE}/ostrel-config.exe ${STAGE}/OSTREL.TXT
          ${STAGE}/ostrel-config.txt ${STAGE}/rollout
     DESTINATION ${work}/files)
file(COPY_FILE ${ICON} ${work}/OstrelAdmin.ico)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${WIXL} --arch x86 -D ProductVersion=${VERSION}
                        -D ProductCode=${product_code} -D StageDir=files -D IconFile=OstrelAdmin.ico
                        -o ${OUTPUT} ${here}/OstrelAdmin.wxs
                WORKING_DIRECTORY ${work} RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${OUTPUT})
  message(FATAL_ERROR "wixl failed: ${result}")
endif()
# The PATH entry: put on the system's PATH on install, taken out again on removal, by the
# standard actions at their standard places in the sequence. It goes before the entries there
# ("[INSTALLDIR];[~]"): Windows Installer takes an entry out together with its ";" either way,
# but Wine's msiexec takes an appended one ("[~];[INSTALLDIR]") out without the ";" before it,
# which left an empty entry after an uninstall and ";;" after an upgrade. The folder holds only
# the two programs' own names, and only administrators may change it.
execute_process(COMMAND ${MSIBUILD} ${OUTPUT} -i ${here}/Environment.idt
                        -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
                        -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "msibuild failed: ${result}")
endif()
file(REMOVE_RECURSE ${work})
