<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ is not running.</source>
            <translation>%1$@이(가) 실행 중이 아닙니다.</translation>
        </message>
        <message>
            <source>Browser scripting is disabled in %1$@. %2$@</source>
            <translation>%1$@에서 브라우저 스크립트가 꺼져 있습니다. %2$@</translation>
        </message>
        <message>
            <source>No text was captured from %1$@, the page may be empty, rendered by canvas, or requires scrolling to load. You can try "OCR capture".</source>
            <translation>%1$@에서 텍스트를 가져오지 못했습니다. 페이지가 비어 있거나 canvas로 그려졌거나 스크롤해야 로드될 수 있습니다. "OCR 캡처"를 사용해 보세요.</translation>
        </message>
        <message>
            <source>The foreground application window cannot be found.</source>
            <translation>앞에 있는 앱의 창을 찾을 수 없습니다.</translation>
        </message>
        <message>
            <source>%1$@ There are currently no open windows.</source>
            <translation>%1$@ 현재 열려 있는 창이 없습니다.</translation>
        </message>
        <message>
            <source>Open a regular webpage in this browser, then check again.</source>
            <translation>이 브라우저에서 일반 웹페이지를 연 다음 다시 확인하세요.</translation>
        </message>
        <message>
            <source>Unable to compile script</source>
            <translation>스크립트를 컴파일할 수 없습니다</translation>
        </message>
        <message>
            <source>The browser returned an unexpected result. Open a regular webpage and check again.</source>
            <translation>브라우저가 예상하지 못한 결과를 반환했습니다. 일반 웹페이지를 연 다음 다시 확인하세요.</translation>
        </message>
        <message>
            <source>Accessibility</source>
            <translation>손쉬운 사용</translation>
        </message>
        <message>
            <source>Screen recording</source>
            <translation>화면 기록</translation>
        </message>
        <message>
            <source>Automation</source>
            <translation>자동화</translation>
        </message>
        <message>
            <source>Language and region</source>
            <translation>언어 및 지역</translation>
        </message>
        <message>
            <source>Keyboard and dictation</source>
            <translation>키보드 및 받아쓰기</translation>
        </message>
        <message>
            <source>Microphone</source>
            <translation>마이크</translation>
        </message>
        <message>
            <source>Speech recognition</source>
            <translation>음성 인식</translation>
        </message>
        <message>
            <source>Voice input</source>
            <translation>사운드 입력</translation>
        </message>
        <message>
            <source>Cannot reset permissions because the running app has no Bundle ID.</source>
            <translation>실행 중인 앱에 Bundle ID가 없어 권한을 재설정할 수 없습니다.</translation>
        </message>
        <message>
            <source>Legacy permission records (%1$@/%2$@) have been reset. Please re-check the accessibility features and screen recording of Veltora Pro in the pop-up "System Settings", and then click "Restart app to make permissions effective".</source>
            <translation>이전 권한 기록(%1$@/%2$@)을 재설정했습니다. 열린 "시스템 설정"에서 Veltora Pro의 손쉬운 사용과 화면 기록을 다시 켠 다음 "앱을 다시 시작하여 권한 적용"을 클릭하세요.</translation>
        </message>
        <message>
            <source>An attempt was made to reset legacy permission records (%1$@/%2$@ items successful). If the switch in the system settings is still abnormal, please select Veltora Pro, click "-" in the lower left corner to delete the old entry, click "+" to re-add, and then restart the app.</source>
            <translation>이전 권한 기록 재설정을 시도했습니다(%1$@/%2$@개 성공). 시스템 설정의 스위치가 여전히 이상하면 Veltora Pro를 선택하고 왼쪽 아래의 "-"를 클릭해 이전 항목을 삭제한 뒤 "+"를 클릭해 다시 추가하고 앱을 다시 시작하세요.</translation>
        </message>
        <message>
            <source>Currently run directly from the temporary tarball directory, macOS does not save accessibility authorizations. Please exit Veltora Pro first, drag Veltora Pro.app to the "Applications" folder and then reopen it from "Applications".</source>
            <translation>현재 임시 압축 해제 폴더에서 바로 실행 중이어서 macOS가 손쉬운 사용 권한을 저장하지 않습니다. 먼저 Veltora Pro를 종료하고 Veltora Pro.app을 "응용 프로그램" 폴더로 드래그한 다음 "응용 프로그램"에서 다시 여세요.</translation>
        </message>
        <message>
            <source>The current running location is not in "Application" (%1$@), and the system may not match the accessibility permissions you checked in the system settings. Please move to "Applications" and restart; if you are already in "Applications" and turn on the switch, please click "One-click Repair Permissions" below and restart the App.</source>
            <translation>현재 실행 위치가 "응용 프로그램"이 아닙니다(%1$@). 시스템 설정에서 켠 손쉬운 사용 권한이 시스템에서 일치하지 않을 수 있습니다. "응용 프로그램"으로 옮긴 뒤 다시 시작하세요. 이미 "응용 프로그램"에 있고 스위치를 켰다면 아래의 "원클릭 권한 복구"를 클릭하고 앱을 다시 시작하세요.</translation>
        </message>
        <message>
            <source>The current version of Veltora Pro has not been granted Accessibility permissions. If you see that the switch is turned on in the system settings, it is usually because the old authorization record has expired after the overwrite update or the app has not been restarted - click "One-click Repair Permissions" below to reset the old record and re-check it, then click "Restart app" to restore it.</source>
            <translation>현재 버전의 Veltora Pro에 손쉬운 사용 권한이 아직 부여되지 않았습니다. 시스템 설정에서 스위치가 켜져 있는데도 이렇게 보인다면 보통 덮어쓰기 업데이트 후 이전 권한 기록이 만료되었거나 앱을 다시 시작하지 않았기 때문입니다. 아래의 "원클릭 권한 복구"를 클릭해 이전 기록을 재설정하고 다시 켠 다음 "앱 다시 시작"을 클릭하면 복구됩니다.</translation>
        </message>
        <message>
            <source>Translating…</source>
            <translation>번역 중…</translation>
        </message>
        <message>
            <source>Translate web page</source>
            <translation>웹페이지 번역</translation>
        </message>
        <message>
            <source>Translate documents</source>
            <translation>문서 번역</translation>
        </message>
        <message>
            <source>Translate window</source>
            <translation>창 번역</translation>
        </message>
        <message>
            <source>Summary page</source>
            <translation>페이지 요약</translation>
        </message>
        <message>
            <source>Summary document</source>
            <translation>문서 요약</translation>
        </message>
        <message>
            <source>Export translation</source>
            <translation>전체 번역 내보내기</translation>
        </message>
        <message>
            <source>Summary window</source>
            <translation>창 요약</translation>
        </message>
        <message>
            <source>Cut to the content that needs to be translated first</source>
            <translation>먼저 번역할 내용으로 전환하세요</translation>
        </message>
    </context>
</TS>
