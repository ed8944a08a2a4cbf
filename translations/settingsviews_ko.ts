<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Maximum number of crawled paragraphs: %1$@</source>
            <translation>최대 수집 단락 수: %1$@</translation>
        </message>
        <message>
            <source>Maximum number of characters captured: %1$@</source>
            <translation>최대 수집 문자 수: %1$@</translation>
        </message>
        <message>
            <source>Crawl strategy</source>
            <translation>수집 전략</translation>
        </message>
        <message>
            <source>Preferred method</source>
            <translation>우선 방식</translation>
        </message>
        <message>
            <source>Browser script reads the full page and supports in-page bilingual view in the browser window that Veltora Pro opens with its own profile.
Accessibility reads visible content in any app.
OCR captures and recognizes any window.
If a method fails, Veltora Pro tries script, then Accessibility, then OCR.</source>
            <translation>브라우저 스크립트는 전체 페이지를 읽고, Veltora Pro가 자체 프로필로 여는 브라우저 창에서 페이지 내 대역 보기를 지원합니다.
손쉬운 사용은 모든 앱에서 보이는 내용을 읽습니다.
OCR은 모든 창을 캡처하여 인식합니다.
한 방식이 실패하면 Veltora Pro는 스크립트, 손쉬운 사용, OCR 순으로 시도합니다.</translation>
        </message>
        <message>
            <source>Website automatic translation rules</source>
            <translation>웹사이트 자동 번역 규칙</translation>
        </message>
        <message>
            <source>Quantity limit</source>
            <translation>수량 제한</translation>
        </message>
        <message>
            <source>The higher the upper limit, the slower and more expensive the API quota will be. If the web page is very long, it is recommended to scroll to the required position and then use accessibility functions/OCR to crawl it.</source>
            <translation>상한이 높을수록 느려지고 API 사용량도 늘어납니다. 웹 페이지가 매우 길면 필요한 위치로 스크롤한 뒤 손쉬운 사용/OCR로 수집하는 것을 권장합니다.</translation>
        </message>
        <message>
            <source>Button name</source>
            <translation>버튼 이름</translation>
        </message>
        <message>
            <source>Prompt command</source>
            <translation>프롬프트</translation>
        </message>
        <message>
            <source>Such as: extract key points</source>
            <translation>예: 핵심 요약</translation>
        </message>
        <message>
            <source>Icon</source>
            <translation>아이콘</translation>
        </message>
        <message>
            <source>For example: Please use three points to summarize the core conclusions and list the to-do items</source>
            <translation>예: 핵심 결론을 세 가지로 요약하고 할 일을 나열해 주세요</translation>
        </message>
        <message>
            <source>Add action</source>
            <translation>동작 추가</translation>
        </message>
        <message>
            <source>Restore default example</source>
            <translation>기본 예시 복원</translation>
        </message>
        <message>
            <source>The first two enabled custom actions will be displayed directly on the word drawing toolbar, and more actions will be included in the "..." menu on the right side of the toolbar. Drag any floating layer and it will be automatically fixed.</source>
            <translation>활성화된 사용자 동작 중 처음 두 개는 선택 도구 막대에 바로 표시되고, 나머지는 도구 막대 오른쪽의 "..." 메뉴에 들어갑니다. 플로팅 레이어를 드래그하면 자동으로 고정됩니다.</translation>
        </message>
        <message>
            <source>There are currently no custom actions, you can add them below, or restore the default example.</source>
            <translation>사용자 동작이 없습니다. 아래에서 추가하거나 기본 예시를 복원할 수 있습니다.</translation>
        </message>
        <message>
            <source>Automatic detection</source>
            <translation>자동 감지</translation>
        </message>
        <message>
            <source>Press %1$@ in a supported input box to replace its contents with the translation. Press Ctrl+Z in the original app to undo.</source>
            <translation>지원되는 입력란에서 %1$@ 키를 누르면 내용이 번역문으로 바뀝니다. 원래 앱에서 Ctrl+Z를 누르면 되돌릴 수 있습니다.</translation>
        </message>
        <message>
            <source>Follow system</source>
            <translation>시스템 설정 따르기</translation>
        </message>
        <message>
            <source>Changing the interface language restarts Veltora Pro.</source>
            <translation>인터페이스 언어를 바꾸면 Veltora Pro가 다시 시작됩니다.</translation>
        </message>
        <message>
            <source>Customize prompt actions for word delineation</source>
            <translation>텍스트 선택용 프롬프트 동작 사용자화</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>시작</translation>
        </message>
        <message>
            <source>Summary language</source>
            <translation>요약 언어</translation>
        </message>
        <message>
            <source>Source language</source>
            <translation>원본 언어</translation>
        </message>
        <message>
            <source>Writing and caching</source>
            <translation>작문 및 캐시</translation>
        </message>
        <message>
            <source>Writing target language</source>
            <translation>작문 대상 언어</translation>
        </message>
        <message>
            <source>Clear translation cache</source>
            <translation>번역 캐시 지우기</translation>
        </message>
        <message>
            <source>Window and desktop companion</source>
            <translation>창 및 데스크톱 동반자</translation>
        </message>
        <message>
            <source>Display lightweight toolbar after selecting text</source>
            <translation>텍스트 선택 후 간단한 도구 막대 표시</translation>
        </message>
        <message>
            <source>Display after marking or keyboard expansion; click Translate, Explain or Summary to start processing. Accessibility permission is required. After closing, you can still use the shortcut key to call it up.</source>
            <translation>드래그하거나 키보드로 선택을 늘리면 표시되며, 번역·설명·요약을 클릭하면 처리가 시작됩니다. 손쉬운 사용 권한이 필요합니다. 꺼도 단축키로 불러올 수 있습니다.</translation>
        </message>
        <message>
            <source>Show desktop floating portal</source>
            <translation>데스크톱 플로팅 입구 표시</translation>
        </message>
        <message>
            <source>Floating style</source>
            <translation>플로팅 스타일</translation>
        </message>
        <message>
            <source>You can switch between "alien pet" or "minimalist capsule" adsorbed on the left/right edge of the screen (supports dragging the edge or right-clicking to switch directly).</source>
            <translation>"외계인 펫"과 화면 왼쪽/오른쪽 가장자리에 붙는 "미니멀 캡슐" 사이를 전환할 수 있습니다(가장자리로 드래그하거나 오른쪽 클릭으로 바로 전환).</translation>
        </message>
        <message>
            <source>Adsorption position</source>
            <translation>붙는 위치</translation>
        </message>
        <message>
            <source>The main window will automatically open after the translation is completed</source>
            <translation>번역이 끝나면 기본 창 자동으로 열기</translation>
        </message>
        <message>
            <source>Floating window opacity</source>
            <translation>플로팅 창 불투명도</translation>
        </message>
        <message>
            <source>Quick trigger and reading experience</source>
            <translation>빠른 실행 및 읽기 경험</translation>
        </message>
        <message>
            <source>Double click Ctrl+C to quickly translate the clipboard</source>
            <translation>Ctrl+C를 두 번 눌러 클립보드 빠르게 번역</translation>
        </message>
        <message>
            <source>Press Ctrl+C twice in succession in other applications, and the translation card will pop up immediately. You can quickly check the translation without having to constantly draw entries.</source>
            <translation>다른 앱에서 Ctrl+C를 연속으로 두 번 누르면 번역 카드가 바로 나타납니다. 여러 번 선택하지 않고도 번역을 빠르게 확인할 수 있습니다.</translation>
        </message>
        <message>
            <source>Input translation shows back translation verification</source>
            <translation>입력 번역에 역번역 확인 표시</translation>
        </message>
        <message>
            <source>After using Alt+Enter to generate a foreign language reply, the translation will be automatically back-translated and compared to confirm that the tone and meaning are correct before inserting.</source>
            <translation>Alt+Enter로 외국어 답장을 만들면 번역문을 자동으로 역번역해 비교하여 어조와 의미가 맞는지 확인한 뒤 삽입합니다.</translation>
        </message>
        <message>
            <source>Automatically switch to dictionary mode when selecting a word</source>
            <translation>단어를 선택하면 사전 모드로 자동 전환</translation>
        </message>
        <message>
            <source>When you select 1-2 words or phrases, additional phonetic symbols (supporting American/British pronunciation), part-of-speech definitions, collocations, and bilingual examples are displayed.</source>
            <translation>1~2개의 단어나 구를 선택하면 발음 기호(미국식/영국식 발음 지원), 품사별 뜻, 연어, 대역 예문을 함께 표시합니다.</translation>
        </message>
        <message>
            <source>Screenshot OCR intelligently merge paragraph breaks</source>
            <translation>스크린샷 OCR에서 단락 줄바꿈 자동 병합</translation>
        </message>
        <message>
            <source>Automatically merge hard line breaks and English hyphen breakers in papers/webpage screenshots, and recognize the double-column layout order.</source>
            <translation>논문/웹 페이지 스크린샷의 강제 줄바꿈과 영어 하이픈 끊김을 자동으로 합치고 2단 레이아웃 순서를 인식합니다.</translation>
        </message>
        <message>
            <source>Web page in-place comparison style</source>
            <translation>웹 페이지 제자리 대조 스타일</translation>
        </message>
        <message>
            <source>Injection method</source>
            <translation>삽입 방식</translation>
        </message>
        <message>
            <source>Translation mode only updates text nodes; web page events and form states are retained when restoring. Text growth in bilingual mode may change line wrapping.</source>
            <translation>번역 모드는 텍스트 노드만 바꾸며, 복원할 때 웹 페이지 이벤트와 양식 상태가 유지됩니다. 대역 모드에서는 글자가 늘어 줄바꿈이 달라질 수 있습니다.</translation>
        </message>
        <message>
            <source>Screenshot Translation/Screenshot Workbench</source>
            <translation>스크린샷 번역/스크린샷 작업대</translation>
        </message>
        <message>
            <source>Screenshot only mentions text (pure OCR)</source>
            <translation>스크린샷에서 텍스트만 추출(OCR 전용)</translation>
        </message>
        <message>
            <source>On-site bilingual comparison of web pages</source>
            <translation>웹 페이지 제자리 대역 보기</translation>
        </message>
        <message>
            <source>OCR translate current window</source>
            <translation>현재 창 OCR 번역</translation>
        </message>
        <message>
            <source>Open the full workbench (in-app)</source>
            <translation>전체 작업대 열기(앱 내)</translation>
        </message>
        <message>
            <source>Use Ctrl, Alt or Super in this shortcut so it does not interrupt typing.</source>
            <translation>입력을 방해하지 않도록 이 단축키에는 Ctrl, Alt 또는 Super를 포함하세요.</translation>
        </message>
        <message>
            <source>Choose a different shortcut. Gmail uses Ctrl+Enter or Super+Enter to send mail.</source>
            <translation>다른 단축키를 선택하세요. Gmail은 Ctrl+Enter 또는 Super+Enter로 메일을 보냅니다.</translation>
        </message>
        <message>
            <source>Global shortcut keys (click the button box on the right to change)</source>
            <translation>전역 단축키(오른쪽 키 상자를 클릭하여 변경)</translation>
        </message>
        <message>
            <source>Quick shortcuts</source>
            <translation>빠른 단축키</translation>
        </message>
        <message>
            <source>Restore all defaults</source>
            <translation>모두 기본값으로 복원</translation>
        </message>
        <message>
            <source>Click the shortcut key box and press a new key combination to modify it (must include at least one modifier key Ctrl / Alt / Shift / Super, press Esc to cancel recording), and the modification will take effect immediately.</source>
            <translation>단축키 상자를 클릭하고 새 키 조합을 누르면 변경됩니다(수정 키 Ctrl / Alt / Shift / Super 중 하나 이상 포함, Esc를 누르면 기록 취소). 변경 사항은 바로 적용됩니다.</translation>
        </message>
        <message>
            <source>Needs adjustment (conflicts or already occupied)</source>
            <translation>조정 필요(충돌 또는 이미 사용 중)</translation>
        </message>
        <message>
            <source>Automatically start on login</source>
            <translation>로그인 시 자동으로 시작</translation>
        </message>
        <message>
            <source>Setup failed: %1$@</source>
            <translation>설정 실패: %1$@</translation>
        </message>
        <message>
            <source>Increase</source>
            <translation>늘리기</translation>
        </message>
        <message>
            <source>Decrease</source>
            <translation>줄이기</translation>
        </message>
        <message>
            <source>Domain name</source>
            <translation>도메인 이름</translation>
        </message>
        <message>
            <source>Enter a domain name, for example example.com</source>
            <translation>도메인 이름 입력(예: example.com)</translation>
        </message>
        <message>
            <source>Web pages matching this domain name (including subdomains) will be automatically translated according to the selected mode when in the foreground; incremental content (SPA/AJAX) will also continue to be automatically translated.</source>
            <translation>이 도메인(하위 도메인 포함)과 일치하는 웹 페이지는 앞에 있을 때 선택한 모드로 자동 번역되며, 추가로 불러오는 내용(SPA/AJAX)도 계속 자동 번역됩니다.</translation>
        </message>
        <message>
            <source>Display mode of %1$@</source>
            <translation>%1$@ 표시 모드</translation>
        </message>
        <message>
            <source>Click the tray icon to open the shortcut operation; right-click to open the complete workbench.</source>
            <translation>트레이 아이콘을 클릭하면 바로 가기 작업이 열리고, 오른쪽 클릭하면 전체 워크벤치가 열립니다.</translation>
        </message>
    </context>
</TS>
