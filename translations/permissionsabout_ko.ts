<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>General settings</source>
            <translation>일반 설정</translation>
        </message>
        <message>
            <source>Global shortcuts</source>
            <translation>전역 단축키</translation>
        </message>
        <message>
            <source>Global gestures</source>
            <translation>전역 제스처</translation>
        </message>
        <message>
            <source>API keys</source>
            <translation>API 키</translation>
        </message>
        <message>
            <source>Translation history</source>
            <translation>번역 기록</translation>
        </message>
        <message>
            <source>Translation cache</source>
            <translation>번역 캐시</translation>
        </message>
        <message>
            <source>Quit the community edition of Veltora before importing history, clipboard items, or cache.</source>
            <translation>기록, 클립보드 항목 또는 캐시를 가져오기 전에 Veltora 커뮤니티 에디션을 종료하세요.</translation>
        </message>
        <message>
            <source>The system keyring did not store the imported API key: %1$@</source>
            <translation>시스템 키링이 가져온 API 키를 저장하지 못했습니다: %1$@</translation>
        </message>
        <message>
            <source>Import from community Veltora</source>
            <translation>커뮤니티 에디션 Veltora에서 가져오기</translation>
        </message>
        <message>
            <source>Community Veltora data was found. Copy selected data to Veltora Pro? The community edition stays unchanged.</source>
            <translation>커뮤니티 에디션 Veltora 데이터를 찾았습니다. 선택한 데이터를 Veltora Pro로 복사할까요? 커뮤니티 에디션은 변경되지 않습니다.</translation>
        </message>
        <message>
            <source>Global shortcuts and gestures can conflict when both editions are running.</source>
            <translation>두 에디션을 동시에 실행하면 전역 단축키와 제스처가 충돌할 수 있습니다.</translation>
        </message>
        <message>
            <source>Quit community Veltora before importing files. Settings can be imported while it runs.</source>
            <translation>파일을 가져오기 전에 커뮤니티 에디션 Veltora를 종료하세요. 설정은 실행 중에도 가져올 수 있습니다.</translation>
        </message>
        <message>
            <source>Do not import</source>
            <translation>가져오지 않음</translation>
        </message>
        <message>
            <source>Maybe later</source>
            <translation>나중에</translation>
        </message>
        <message>
            <source>Choose what to import…</source>
            <translation>가져올 항목 선택…</translation>
        </message>
        <message>
            <source>Import selected</source>
            <translation>선택 항목 가져오기</translation>
        </message>
        <message>
            <source>Run self-test</source>
            <translation>자체 테스트 실행</translation>
        </message>
        <message>
            <source>Running…</source>
            <translation>실행 중…</translation>
        </message>
        <message>
            <source>System permissions</source>
            <translation>시스템 권한</translation>
        </message>
        <message>
            <source>Used to read text in any App window (universal crawl path).</source>
            <translation>모든 앱 창의 텍스트를 읽는 데 사용합니다(범용 수집 경로).</translation>
        </message>
        <message>
            <source>Used for OCR back-up: recognize text locally after intercepting the current window.</source>
            <translation>OCR 대체 수단: 현재 창을 캡처한 뒤 로컬에서 텍스트를 인식합니다.</translation>
        </message>
        <message>
            <source>The current running location is not the installed location (%1$@), and the desktop may not keep the permissions granted to it. Please install Veltora Pro and open the installed copy.</source>
            <translation>현재 실행 위치가 설치 위치가 아닙니다(%1$@). 데스크톱이 부여된 권한을 유지하지 않을 수 있습니다. Veltora Pro를 설치한 뒤 설치된 사본을 여세요.</translation>
        </message>
        <message>
            <source>Open application folder</source>
            <translation>응용 프로그램 폴더 열기</translation>
        </message>
        <message>
            <source>Resetting...</source>
            <translation>재설정 중...</translation>
        </message>
        <message>
            <source>Text in other applications can only be read while the desktop's accessibility switch is on. Click "Turn on accessibility" to turn it on; applications that were already open, Veltora Pro among them, read their text only after they restart: then click "Restart the app for permissions to take effect".</source>
            <translation>데스크톱의 손쉬운 사용 스위치가 켜져 있을 때만 다른 앱의 텍스트를 읽을 수 있습니다. '손쉬운 사용 켜기'를 클릭해 켜세요. 이미 열려 있던 앱(Veltora Pro 포함)은 다시 시작한 뒤에 텍스트를 읽을 수 있습니다. 그런 다음 '권한 적용을 위해 앱 다시 시작'을 클릭하세요.</translation>
        </message>
        <message>
            <source>Turn on accessibility</source>
            <translation>손쉬운 사용 켜기</translation>
        </message>
        <message>
            <source>If other applications cannot be read after an update, click here to turn the desktop's accessibility on again.</source>
            <translation>업데이트 후 다른 앱을 읽을 수 없으면 여기를 클릭해 데스크톱의 손쉬운 사용을 다시 켜세요.</translation>
        </message>
        <message>
            <source>Authorized</source>
            <translation>허용됨</translation>
        </message>
        <message>
            <source>Turning on the desktop's accessibility...</source>
            <translation>데스크톱의 손쉬운 사용을 켜는 중...</translation>
        </message>
        <message>
            <source>Browser scripting permissions</source>
            <translation>브라우저 스크립트 권한</translation>
        </message>
        <message>
            <source>Open the browser's window that runs page scripts, open a regular webpage in it, then check here.</source>
            <translation>페이지 스크립트를 실행하는 브라우저 창을 열고 그 안에서 일반 웹 페이지를 연 다음 여기에서 확인하세요.</translation>
        </message>
        <message>
            <source>About</source>
            <translation>정보</translation>
        </message>
        <message>
            <source>Import from community Veltora…</source>
            <translation>커뮤니티 에디션 Veltora에서 가져오기…</translation>
        </message>
        <message>
            <source>Operating position</source>
            <translation>실행 위치</translation>
        </message>
        <message>
            <source>API keys and session tokens are stored in the system keyring (Secret Service); content is sent only to Veltora Cloud or the custom model endpoint you configure.</source>
            <translation>API 키와 세션 토큰은 시스템 키링(Secret Service)에 저장됩니다. 내용은 Veltora Cloud 또는 설정한 사용자 지정 모델 엔드포인트로만 전송됩니다.</translation>
        </message>
        <message>
            <source>Community Veltora is running. Global shortcuts and gestures may conflict; keep them enabled in only one edition.</source>
            <translation>커뮤니티 에디션 Veltora가 실행 중입니다. 전역 단축키와 제스처가 충돌할 수 있으니 한 에디션에서만 켜 두세요.</translation>
        </message>
        <message>
            <source>Not needed here: Veltora Pro runs page scripts only in the browser window it opens itself, which asks for no permission.</source>
            <translation>여기서는 필요하지 않습니다. Veltora Pro는 직접 연 브라우저 창에서만 페이지 스크립트를 실행하며 권한이 필요 없습니다.</translation>
        </message>
        <message>
            <source>No permission is needed for it on X11.</source>
            <translation>X11에서는 권한이 필요 없습니다.</translation>
        </message>
        <message>
            <source>Self-test</source>
            <translation>자체 테스트</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>버전</translation>
        </message>
        <message>
            <source>Build</source>
            <translation>빌드</translation>
        </message>
    </context>
</TS>
