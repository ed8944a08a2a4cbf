<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Enable system permissions as needed</source>
            <translation>필요에 따라 시스템 권한 켜기</translation>
        </message>
        <message>
            <source>Authorization is only required when using the corresponding function. You can skip it at any time and complete it in "Settings → Permissions and About".</source>
            <translation>해당 기능을 사용할 때만 권한이 필요합니다. 언제든지 건너뛰고 나중에 "설정 → 권한 및 정보"에서 완료할 수 있습니다.</translation>
        </message>
        <message>
            <source>Retest</source>
            <translation>다시 확인</translation>
        </message>
        <message>
            <source>Accessibility functions (recommended to be turned on first)</source>
            <translation>손쉬운 사용(먼저 켜는 것을 권장)</translation>
        </message>
        <message>
            <source>Required for the selection toolbar and for writing translations back to the original input box.</source>
            <translation>선택 도구 막대와 번역문을 원래 입력란에 다시 쓰는 데 필요합니다.</translation>
        </message>
        <message>
            <source>Optional permissions (enable when needed)</source>
            <translation>선택 권한(필요할 때 켜기)</translation>
        </message>
        <message>
            <source>Screen recording (required for OCR and Office)</source>
            <translation>화면 기록(OCR 및 Office에 필요)</translation>
        </message>
        <message>
            <source>Automation &amp; browser switch (for web page translation)</source>
            <translation>자동화 및 브라우저 스위치(웹 페이지 번역용)</translation>
        </message>
        <message>
            <source>For webpage translation, grant Automation permission when the system asks. See Settings → Permissions for browser-specific steps and checks.</source>
            <translation>웹 페이지 번역에는 시스템이 요청할 때 자동화 권한을 허용하세요. 브라우저별 단계와 확인은 "설정 → 권한"에 있습니다.</translation>
        </message>
        <message>
            <source>This desktop has no settings page for automation; browsers are driven without one.</source>
            <translation>이 데스크톱에는 자동화 설정 페이지가 없습니다. 브라우저는 그것 없이 제어됩니다.</translation>
        </message>
        <message>
            <source>The current running location is not in the installed location (%1$@), so the system will not keep the permissions granted in its settings. It is recommended to install Veltora Pro before opening it.</source>
            <translation>현재 실행 위치가 설치 위치가 아닙니다(%1$@). 시스템은 설정에서 허용한 권한을 유지하지 않습니다. Veltora Pro를 설치한 뒤 여는 것을 권장합니다.</translation>
        </message>
        <message>
            <source>Restart the app to take effect</source>
            <translation>앱을 다시 시작하여 적용</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>준비됨</translation>
        </message>
        <message>
            <source>Pending authorization</source>
            <translation>권한 대기 중</translation>
        </message>
        <message>
            <source>Go to authorization</source>
            <translation>권한 허용하러 가기</translation>
        </message>
        <message>
            <source>Permissions invalid after upgrade? Reset old records with one click</source>
            <translation>업그레이드 후 권한이 작동하지 않나요? 이전 기록을 한 번에 재설정</translation>
        </message>
        <message>
            <source>Cleaning up old TCC permission records...</source>
            <translation>이전 TCC 권한 기록을 정리하는 중...</translation>
        </message>
        <message>
            <source>Let your whole desktop speak your language</source>
            <translation>데스크톱 전체가 당신의 언어로 말하게</translation>
        </message>
        <message>
            <source>Word writing and dictionary</source>
            <translation>단어 쓰기와 사전</translation>
        </message>
        <message>
            <source>Select the text and the toolbar will appear; the phonetic symbols, phrases and example sentences of the word will automatically appear, and you can safely write it back to the input box.</source>
            <translation>텍스트를 선택하면 도구 막대가 나타나고, 단어의 발음 기호·구문·예문이 자동으로 표시되며, 입력란에 안전하게 다시 쓸 수 있습니다.</translation>
        </message>
        <message>
            <source>In-situ web translation</source>
            <translation>웹 페이지 제자리 번역</translation>
        </message>
        <message>
            <source>Screenshot OCR &amp; Document</source>
            <translation>스크린샷 OCR 및 문서</translation>
        </message>
        <message>
            <source>File drag-and-drop translation</source>
            <translation>파일 끌어다 놓기 번역</translation>
        </message>
        <message>
            <source>Simply drag DOCX, XLSX, PPTX, PDF, TXT or images to the desktop capsule to translate.</source>
            <translation>DOCX, XLSX, PPTX, PDF, TXT 또는 이미지를 데스크톱 캡슐로 끌어다 놓기만 하면 번역됩니다.</translation>
        </message>
        <message>
            <source>Choose a desktop floating control style</source>
            <translation>데스크톱 플로팅 컨트롤 스타일 선택</translation>
        </message>
        <message>
            <source>By default, the edge of the screen is adsorbed without blocking the field of view. It can be switched at any time in the settings or by right-clicking.</source>
            <translation>기본적으로 화면 가장자리에 붙어 시야를 가리지 않습니다. 설정이나 오른쪽 클릭으로 언제든지 바꿀 수 있습니다.</translation>
        </message>
        <message>
            <source>Choose translation mode and target language</source>
            <translation>번역 모드와 대상 언어 선택</translation>
        </message>
        <message>
            <source>Start with zero-config Veltora Cloud, or connect your own OpenAI-compatible API / local Ollama anytime.</source>
            <translation>설정이 필요 없는 Veltora Cloud로 시작하거나, 언제든지 자신의 OpenAI 호환 API / 로컬 Ollama를 연결하세요.</translation>
        </message>
        <message>
            <source>Default target language</source>
            <translation>기본 대상 언어</translation>
        </message>
        <message>
            <source>Account, capabilities, and glossary</source>
            <translation>계정, 기능 및 용어집</translation>
        </message>
        <message>
            <source>Test a custom endpoint, see what its model can do and keep a glossary at any time under Settings.</source>
            <translation>"설정"에서 언제든지 사용자 지정 엔드포인트를 테스트하고 모델 기능을 확인하며 용어집을 관리할 수 있습니다.</translation>
        </message>
        <message>
            <source>Open full engine configuration…</source>
            <translation>전체 엔진 구성 열기…</translation>
        </message>
        <message>
            <source>No Base URL or API Key required. Veltora Cloud automatically routes between fast and accurate models.</source>
            <translation>Base URL나 API 키가 필요 없습니다. Veltora Cloud가 빠른 모델과 정확한 모델 사이를 자동으로 라우팅합니다.</translation>
        </message>
        <message>
            <source>%1$@ · %2$@</source>
            <translation>%1$@ · %2$@</translation>
        </message>
        <message>
            <source>Sign in to Veltora Cloud</source>
            <translation>Veltora Cloud에 로그인</translation>
        </message>
        <message>
            <source>Use custom API key</source>
            <translation>사용자 지정 API 키 사용</translation>
        </message>
        <message>
            <source>This build has no account service to sign in to. Use your own API key instead.</source>
            <translation>이 빌드에는 로그인할 계정 서비스가 없습니다. 대신 자신의 API 키를 사용하세요.</translation>
        </message>
        <message>
            <source>Model name</source>
            <translation>모델 이름</translation>
        </message>
        <message>
            <source>Quick check on common high-frequency operations</source>
            <translation>자주 쓰는 작업 빠른 확인</translation>
        </message>
        <message>
            <source>Remember the following gestures and shortcut keys to translate smoothly in any application without switching windows.</source>
            <translation>다음 제스처와 단축키를 기억하면 창을 바꾸지 않고 어떤 앱에서든 매끄럽게 번역할 수 있습니다.</translation>
        </message>
        <message>
            <source>Input box replacement in place</source>
            <translation>입력란 제자리 바꾸기</translation>
        </message>
        <message>
            <source>Translate and replace the contents of the focused input box. The shortcut can be changed in Settings.</source>
            <translation>포커스된 입력란의 내용을 번역해 바꿉니다. 단축키는 설정에서 바꿀 수 있습니다.</translation>
        </message>
        <message>
            <source>Clipboard history pop-up window</source>
            <translation>클립보드 기록 팝업 창</translation>
        </message>
        <message>
            <source>Recall recently copied text, links and images at any time, and support category search, translation and one-click pasting (shortcut keys can be modified in settings).</source>
            <translation>최근 복사한 텍스트, 링크, 이미지를 언제든지 불러오고 분류 검색, 번역, 한 번에 붙여넣기를 지원합니다(단축키는 설정에서 바꿀 수 있습니다).</translation>
        </message>
        <message>
            <source>Screenshot workbench / pure typing</source>
            <translation>스크린샷 작업대 / 텍스트만 추출</translation>
        </message>
        <message>
            <source>Supports fixed-screen frame selection, annotation, mosaic, stickers, translation and QR code recognition (shortcut keys can be modified in settings).</source>
            <translation>화면 고정 영역 선택, 주석, 모자이크, 스티커, 번역, QR 코드 인식을 지원합니다(단축키는 설정에서 바꿀 수 있습니다).</translation>
        </message>
        <message>
            <source>Multi-modal writing translation</source>
            <translation>다중 모드 글쓰기 번역</translation>
        </message>
        <message>
            <source>Translate the current input box draft in a business, natural or polite tone, and display back-translation verification.</source>
            <translation>현재 입력란의 초안을 비즈니스, 자연스러운, 정중한 어조로 번역하고 역번역 검증을 보여 줍니다.</translation>
        </message>
        <message>
            <source>Browser in-situ translation</source>
            <translation>브라우저 제자리 번역</translation>
        </message>
        <message>
            <source>Switch between translation, bilingual comparison and fuzzy learning modes directly on the original web page without extension.</source>
            <translation>확장 프로그램 없이 원래 웹 페이지에서 번역, 이중 언어 대조, 흐림 학습 모드를 바로 전환합니다.</translation>
        </message>
        <message>
            <source>Drag files to capsule</source>
            <translation>파일을 캡슐로</translation>
        </message>
        <message>
            <source>One-click file/picture translation</source>
            <translation>한 번에 파일/그림 번역</translation>
        </message>
        <message>
            <source>Drag a PDF, DOCX, XLSX, PPTX, TXT or image into the desktop capsule to get started.</source>
            <translation>PDF, DOCX, XLSX, PPTX, TXT 또는 이미지를 데스크톱 캡슐로 끌어다 놓으면 시작됩니다.</translation>
        </message>
        <message>
            <source>Meet Veltora Pro</source>
            <translation>Veltora Pro 소개</translation>
        </message>
        <message>
            <source>Engine &amp; account</source>
            <translation>엔진 및 계정</translation>
        </message>
        <message>
            <source>Core permission</source>
            <translation>핵심 권한</translation>
        </message>
        <message>
            <source>Quick operation</source>
            <translation>빠른 작업</translation>
        </message>
        <message>
            <source>Veltora Pro User Guide</source>
            <translation>Veltora Pro 사용 안내</translation>
        </message>
        <message>
            <source>Skip guide</source>
            <translation>안내 건너뛰기</translation>
        </message>
        <message>
            <source>Previous step</source>
            <translation>이전 단계</translation>
        </message>
        <message>
            <source>Next step</source>
            <translation>다음 단계</translation>
        </message>
        <message>
            <source>Fold away to experience the suspended capsule</source>
            <translation>접고 떠 있는 캡슐 체험하기</translation>
        </message>
        <message>
            <source>Get started with Veltora Pro</source>
            <translation>Veltora Pro 시작하기</translation>
        </message>
        <message>
            <source>Screen &amp; system audio recording</source>
            <translation>화면 및 시스템 오디오 녹음</translation>
        </message>
        <message>
            <source>Drag Veltora Pro into the list in your desktop's settings. If it is already listed, turn on its switch.</source>
            <translation>Veltora Pro를 데스크톱 설정의 목록으로 끌어다 놓으세요. 이미 목록에 있으면 스위치를 켜세요.</translation>
        </message>
        <message>
            <source>Drag the app or use Show in File Manager.</source>
            <translation>앱을 끌어다 놓거나 "파일 관리자에서 보기"를 사용하세요.</translation>
        </message>
        <message>
            <source>If dragging is unavailable, use the Add (+) button in your desktop's settings. Restart if the system asks.</source>
            <translation>끌어다 놓을 수 없으면 데스크톱 설정의 추가(+) 버튼을 사용하세요. 시스템이 요청하면 다시 시작하세요.</translation>
        </message>
        <message>
            <source>Show in File Manager</source>
            <translation>파일 관리자에서 보기</translation>
        </message>
        <message>
            <source>Web pages, documents, words, screenshots and subtitles, translated where you read them, from the tray and the capsule at any time.</source>
            <translation>웹 페이지, 문서, 단어, 스크린샷, 자막을 트레이와 캡슐에서 언제든 읽는 자리에서 번역합니다.</translation>
        </message>
        <message>
            <source>Works in Chromium-family browsers (Chromium, Chrome, Edge, Brave, Vivaldi), providing bilingual comparison, hover translation and fuzzy learning mode.</source>
            <translation>Chromium 계열 브라우저(Chromium, Chrome, Edge, Brave, Vivaldi)에서 동작하며 이중 언어 대조, 마우스오버 번역, 흐림 학습 모드를 제공합니다.</translation>
        </message>
        <message>
            <source>The frame selection screen can intelligently merge line breaks or simply mention text; LibreOffice documents support visible page reading and translation export.</source>
            <translation>영역을 선택한 화면의 줄바꿈을 똑똑하게 합치거나 텍스트만 추출할 수 있습니다. LibreOffice 문서는 보이는 페이지 읽기와 번역문 내보내기를 지원합니다.</translation>
        </message>
        <message>
            <source>Used for screenshot translation, picture captioning, LibreOffice visible page recognition and system audio subtitles.</source>
            <translation>스크린샷 번역, 이미지 문자 인식, LibreOffice 보이는 페이지 인식, 시스템 오디오 자막에 사용됩니다.</translation>
        </message>
        <message>
            <source>If the accessibility bus is on but a permission still shows as not granted, restart Veltora Pro; applications opened before the bus was turned on must be restarted too before they can be read.</source>
            <translation>접근성 버스가 켜져 있는데도 권한이 허용되지 않음으로 표시되면 Veltora Pro를 다시 시작하세요. 버스를 켜기 전에 열린 앱도 다시 시작해야 읽을 수 있습니다.</translation>
        </message>
        <message>
            <source>Select text in any application and press the keys: the toolbar beside it translates, explains, polishes or writes back.</source>
            <translation>아무 앱에서나 텍스트를 선택하고 키를 누르면 옆의 도구 모음에서 번역, 설명, 다듬기, 원문에 다시 쓰기를 할 수 있습니다.</translation>
        </message>
        <message>
            <source>Recognise the text of the whole window in front and translate it in Page results.</source>
            <translation>앞에 있는 창 전체의 텍스트를 인식해 페이지 결과에서 번역합니다.</translation>
        </message>
        <message>
            <source>Summarise the page, document or window in front; the summary shows in the capsule.</source>
            <translation>앞에 있는 페이지, 문서 또는 창을 요약하며 요약은 캡슐에 표시됩니다.</translation>
        </message>
        <message>
            <source>Translate the text on the clipboard in the result card.</source>
            <translation>클립보드의 텍스트를 결과 카드에서 번역합니다.</translation>
        </message>
        <message>
            <source>Works while a Veltora Pro window has the keyboard, not from other applications.</source>
            <translation>Veltora Pro 창에 키보드 포커스가 있을 때만 작동하며 다른 앱에서는 작동하지 않습니다.</translation>
        </message>
    </context>
</TS>
