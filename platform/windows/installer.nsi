; SPDX-License-Identifier: MIT
; Tarvanel's installer for Windows, made with NSIS by scripts/windows --package
; (the build passes VERSION, GAME_DIR, GAME_FILES, ICON and OUT_FILE). It installs
; the game folder's files into Program Files, adds a Start menu entry and an entry
; in the list of installed programs, and writes an uninstaller that removes all of
; it but the player's files in %APPDATA%\Tarvanel unless the player asks for those
; too.
; A 64-bit installer for a 64-bit game: it installs into the 64-bit Program
; Files and registry.
Target amd64-unicode
SetCompressor /SOLID lzma

Name "Tarvanel"
OutFile "${OUT_FILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Tarvanel"
InstallDirRegKey HKLM "Software\Tarvanel" "InstallDir"
RequestExecutionLevel admin
ManifestDPIAware true
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tarvanel"
VIAddVersionKey /LANG=1033 "FileDescription" "Tarvanel installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT (code), CC-BY-4.0 (pictures, sounds, words)"

!include "${GAME_FILES}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvanel"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage components
UninstPage instfiles

Section "Tarvanel"
  SetShellVarContext all
  !insertmacro InstallGameFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Tarvanel.lnk" "$INSTDIR\tarvanel.exe" "" "$INSTDIR\tarvanel.exe" 0
  WriteRegStr HKLM "Software\Tarvanel" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tarvanel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Tarvanel developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvanel.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "un.Tarvanel"
  SectionIn RO
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tarvanel.lnk"
  ; The uninstaller once removed the whole install folder (RMDir /r), and with
  ; it everything else the player kept there, such as another game's saves in
  ; a shared C:\Games. It removes only what the installer put there, by the
  ; build's list of the game folder's files.
  !insertmacro RemoveGameFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Tarvanel"
SectionEnd

; Off unless the player ticks it: the saved game, best scores and settings.
Section /o "un.Also my saved game, best scores and settings" PlayerFiles
  SetShellVarContext current
  RMDir /r "$APPDATA\Tarvanel"
SectionEnd
