<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Global bilingual coverage</source>
            <translation>전체 이중 언어 오버레이</translation>
        </message>
        <message>
            <source>Overlay bilingualism in the current application</source>
            <translation>현재 앱에 이중 언어 겹쳐 표시</translation>
        </message>
        <message>
            <source>Word translation</source>
            <translation>선택 텍스트 번역</translation>
        </message>
        <message>
            <source>Translate current web page</source>
            <translation>현재 웹 페이지 번역</translation>
        </message>
        <message>
            <source>Translate current window</source>
            <translation>현재 창 번역</translation>
        </message>
        <message>
            <source>Open full workbench…</source>
            <translation>전체 워크벤치 열기…</translation>
        </message>
        <message>
            <source>Ctrl+,</source>
            <translation>Ctrl+,</translation>
        </message>
        <message>
            <source>Ctrl+Q</source>
            <translation>Ctrl+Q</translation>
        </message>
        <message>
            <source>Paragraph bilingual</source>
            <translation>단락 이중 언어</translation>
        </message>
        <message>
            <source>Fuzzy learning</source>
            <translation>흐림 학습</translation>
        </message>
        <message>
            <source>After switching to the browser, the translation can be displayed on the original webpage through the capsule or shortcut keys without entering the URL.</source>
            <translation>브라우저로 전환한 뒤 URL을 입력하지 않아도 캡슐이나 단축키로 원래 웹 페이지에 번역을 표시할 수 있습니다.</translation>
        </message>
        <message>
            <source>Dynamically added text will be automatically incrementally translated; click "Pause Adding" on the web page control bar to stop processing new content.</source>
            <translation>동적으로 추가된 텍스트는 자동으로 증분 번역됩니다. 새 콘텐츠 처리를 멈추려면 웹 페이지 제어 막대에서 "추가 일시 중지"를 클릭하세요.</translation>
        </message>
        <message>
            <source>Restore original text</source>
            <translation>원문 복원</translation>
        </message>
        <message>
            <source>Summarize current web page</source>
            <translation>현재 웹 페이지 요약</translation>
        </message>
        <message>
            <source>Current web page</source>
            <translation>현재 웹 페이지</translation>
        </message>
        <message>
            <source>Display mode</source>
            <translation>표시 방식</translation>
        </message>
        <message>
            <source>Reading language</source>
            <translation>읽기 언어</translation>
        </message>
        <message>
            <source>Supports Chromium, Chrome, Edge, Brave, Vivaldi, Opera and other browsers. Translation inside the page works in the browser window that Veltora Pro opens with its own profile.</source>
            <translation>Chromium, Chrome, Edge, Brave, Vivaldi, Opera 등의 브라우저를 지원합니다. 페이지 내 번역은 Veltora Pro가 자체 프로필로 여는 브라우저 창에서 작동합니다.</translation>
        </message>
        <message>
            <source>First switch to the browser, then click Translate or use the shortcut key %1$@.</source>
            <translation>먼저 브라우저로 전환한 다음 번역을 클릭하거나 단축키 %1$@을(를) 사용하세요.</translation>
        </message>
        <message>
            <source>Try the bilingual webpage demo</source>
            <translation>이중 언어 웹 페이지 데모 체험</translation>
        </message>
        <message>
            <source>Mode</source>
            <translation>모드</translation>
        </message>
        <message>
            <source>Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil.</source>
            <translation>Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil.</translation>
        </message>
        <message>
            <source>At dawn, fishermen return to the harbor as the sun rises.</source>
            <translation>새벽녘, 어부들은 떠오르는 해와 함께 항구로 돌아온다.</translation>
        </message>
        <message>
            <source>Automatic translation rules (optional)</source>
            <translation>자동 번역 규칙(선택)</translation>
        </message>
        <message>
            <source>The following domain names are only used for automatic translation rule matching; subdomain names are given priority to match more specific rules.</source>
            <translation>아래 도메인 이름은 자동 번역 규칙 일치에만 사용되며, 하위 도메인은 더 구체적인 규칙에 우선 일치합니다.</translation>
        </message>
        <message>
            <source>Add a domain name for automatic rules, such as</source>
            <translation>자동 규칙용 도메인 이름 추가, 예:</translation>
        </message>
        <message>
            <source>Add website</source>
            <translation>웹사이트 추가</translation>
        </message>
        <message>
            <source>Add it once and it will be automatically translated when you visit the site.</source>
            <translation>한 번 추가하면 해당 사이트를 방문할 때 자동으로 번역됩니다.</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>삭제</translation>
        </message>
        <message>
            <source>Website terms such as ASN = Advance Shipping Notice</source>
            <translation>웹사이트 용어, 예: ASN = 사전 출하 통지</translation>
        </message>
        <message>
            <source>Glossary of %1$@</source>
            <translation>%1$@의 용어집</translation>
        </message>
        <message>
            <source>%1$@ website</source>
            <translation>웹사이트 %1$@개</translation>
        </message>
        <message>
            <source>Please enter a valid domain name or web address.</source>
            <translation>올바른 도메인 이름이나 웹 주소를 입력하세요.</translation>
        </message>
        <message>
            <source>This site has been added.</source>
            <translation>이 사이트는 이미 추가되었습니다.</translation>
        </message>
    </context>
</TS>
