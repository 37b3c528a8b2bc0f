; The Windows installer of Zevoscope, made by scripts/package:
;   makensis -DVERSION=1.25.0 -DSTAGE=FOLDER -DOUTFILE=SETUP.EXE -DICON=zevo.ico installer.nsi
; STAGE holds ZEVO.EXE, zevo-cache.exe, the help (zevo.hlp, zevo.cnt,
; zevo.chm), README.txt and LICENSE.txt. The program goes to Program Files, gets a Start menu shortcut for all users
; and is listed with the installed programs, where its uninstaller removes
; every file it installed. The program's settings (the registry key and
; ZEVO.INI of each user) are the user's and stay.
!include "MUI2.nsh"

; An ANSI installer: the NSIS documentation names Windows 95 to 10 for it,
; where a Unicode one leaves out Windows 95, 98 and ME.
Unicode false

!define PRODUCT "Zevoscope"
!define PUBLISHER "The Zevoscope authors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\ZEVO.EXE"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "${PRODUCT}"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}/ZEVO.EXE"
  File "${STAGE}/zevo-cache.exe"
  File "${STAGE}/zevo.hlp"
  File "${STAGE}/zevo.cnt"
  File "${STAGE}/zevo.chm"
  File "${STAGE}/README.txt"
  File "${STAGE}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\ZEVO.EXE" "" "$INSTDIR\ZEVO.EXE" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ZEVO.EXE"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: a folder the user chose may hold
; files of other programs, so it is removed only once it is empty.
Section "Uninstall"
  SetShellVarContext all
  Delete "$INSTDIR\ZEVO.EXE"
  Delete "$INSTDIR\zevo-cache.exe"
  Delete "$INSTDIR\zevo.hlp"
  Delete "$INSTDIR\zevo.cnt"
  Delete "$INSTDIR\zevo.chm"
  ; The Windows Help viewer keeps what it learnt of zevo.hlp beside it.
  Delete "$INSTDIR\zevo.gid"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
