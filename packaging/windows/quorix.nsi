; The Windows installer: a per-user install that needs no administrator, into
; %LOCALAPPDATA%\Programs\Quorix, with a Start-menu shortcut that starts the game in its
; data folder (%APPDATA%\Quorix, by --home) and an uninstaller listed in Apps & features.
; The player's scores, settings and replays live in the data folder, not beside the exe,
; so the uninstaller leaves them unless the player ticks the box (or passes /REMOVEDATA).
;
; makensis -DVERSION=1.0 -DVERSION4=1.0.0.0 -DEXE=quorix.exe -DICON=quorix.ico -DREADME=README.txt
;          -DNOTICES=THIRD-PARTY-NOTICES.txt -DOUTFILE=quorix-1.0-setup.exe quorix.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorix"

Name "Quorix"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quorix"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quorix ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "Quorix"
VIAddVersionKey /LANG=1033 "CompanyName" "Quorix"
VIAddVersionKey /LANG=1033 "FileDescription" "Quorix ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "See THIRD-PARTY-NOTICES.txt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorix.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--home"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_UNCOMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd

Section "Quorix"
  SetOutPath "$INSTDIR"
  File "/oname=quorix.exe" "${EXE}"
  File "/oname=README.txt" "${README}"
  File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut's own folder does not matter: --home makes the data folder the game's.
  CreateShortcut "$SMPROGRAMS\Quorix.lnk" "$INSTDIR\quorix.exe" "--home" "$INSTDIR\quorix.exe" 0 \
    SW_SHOWNORMAL "" "Vertical shoot-'em-up"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quorix"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quorix"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorix.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.Quorix (the program)" UN_PROGRAM
  SectionIn RO
  Delete "$SMPROGRAMS\Quorix.lnk"
  Delete "$INSTDIR\quorix.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"  ; only when empty: nothing the player put there goes
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.My scores, settings and replays" UN_DATA
  RMDir /r "$APPDATA\Quorix"
SectionEnd

Function un.onInit
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UN_DATA}
  ${EndIf}
FunctionEnd
