<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Recently translated</source>
            <translation>최근 번역</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>지우기</translation>
        </message>
        <message>
            <source>Native word translation, web page comparison, document reading and real-time speech understanding.</source>
            <translation>네이티브 선택 번역, 웹 페이지 대조, 문서 읽기와 실시간 음성 이해.</translation>
        </message>
        <message>
            <source>Instructions for use</source>
            <translation>사용 안내</translation>
        </message>
        <message>
            <source>Preferences</source>
            <translation>환경설정</translation>
        </message>
        <message>
            <source>Start translation</source>
            <translation>번역 시작</translation>
        </message>
        <message>
            <source>Select any application text and instantly translate, explain or confirm it back.</source>
            <translation>어느 앱의 텍스트든 선택하면 바로 번역하고 설명하거나 확인 후 되돌려 씁니다.</translation>
        </message>
        <message>
            <source>Input Chinese ideas and output them in a natural, business, polite and authentic tone.</source>
            <translation>중국어로 생각을 입력하면 자연스럽고, 비즈니스답고, 정중하고, 원어민다운 어조로 출력합니다.</translation>
        </message>
        <message>
            <source>Web native translation</source>
            <translation>웹 페이지 내 번역</translation>
        </message>
        <message>
            <source>Switch between original text, hover, bilingual comparison and full-page translation on the original web page.</source>
            <translation>원래 웹 페이지에서 원문, 호버, 이중 언어 대조, 전체 번역을 전환합니다.</translation>
        </message>
        <message>
            <source>Frame selected pictures, videos or remote desktops, and local OCR will display them in place.</source>
            <translation>이미지, 동영상, 원격 데스크톱을 영역 선택하면 로컬 OCR이 제자리에 표시합니다.</translation>
        </message>
        <message>
            <source>Document reading and editing</source>
            <translation>문서 읽기와 편집</translation>
        </message>
        <message>
            <source>AI understands</source>
            <translation>AI 이해</translation>
        </message>
        <message>
            <source>Use context and screenshots to explain, summarize, polish and ask questions.</source>
            <translation>문맥과 스크린샷으로 설명, 요약, 다듬기, 질문을 합니다.</translation>
        </message>
        <message>
            <source>Common scenarios</source>
            <translation>자주 쓰는 상황</translation>
        </message>
        <message>
            <source>Go to Screens &amp; apps</source>
            <translation>화면 및 앱으로 이동</translation>
        </message>
        <message>
            <source>Only apply for system permissions as needed when using corresponding scenarios</source>
            <translation>해당 상황을 사용할 때에만 필요한 시스템 권한을 요청합니다</translation>
        </message>
        <message>
            <source>Manage languages and translation engines</source>
            <translation>언어 및 번역 엔진 관리</translation>
        </message>
        <message>
            <source>→ %@</source>
            <translation>→ %@</translation>
        </message>
        <message>
            <source>Click to load "Reading and Writing"</source>
            <translation>클릭하여 '읽기와 쓰기'에 불러오기</translation>
        </message>
        <message>
            <source>Writing translation</source>
            <translation>쓰기 번역</translation>
        </message>
        <message>
            <source>Reading translation</source>
            <translation>읽기 번역</translation>
        </message>
        <message>
            <source>The example has been filled in, click "Translate" to view the results.</source>
            <translation>예시를 입력했습니다. '번역'을 클릭하면 결과를 볼 수 있습니다.</translation>
        </message>
        <message>
            <source>Canceled, entry retained.</source>
            <translation>취소했습니다. 입력은 그대로 유지됩니다.</translation>
        </message>
        <message>
            <source>Translation completed · %1$@</source>
            <translation>번역 완료 · %1$@</translation>
        </message>
        <message>
            <source>The translation is not completed. You can modify the settings and try again.</source>
            <translation>번역을 완료하지 못했습니다. 설정을 바꾼 뒤 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Translate directly in the workbench or rewrite text to suit tone; switching left navigation preserves input and results.</source>
            <translation>작업대에서 바로 번역하거나 어조에 맞게 다시 씁니다. 왼쪽 탐색을 전환해도 입력과 결과가 유지됩니다.</translation>
        </message>
        <message>
            <source>Input box translation: %1$@</source>
            <translation>입력란 번역: %1$@</translation>
        </message>
        <message>
            <source>Tone</source>
            <translation>어조</translation>
        </message>
        <message>
            <source>Automatic translation</source>
            <translation>자동 번역</translation>
        </message>
        <message>
            <source>Swap the translation to the original text and switch the target language</source>
            <translation>번역문을 원문으로 바꾸고 대상 언어를 전환합니다</translation>
        </message>
        <message>
            <source>Translated into</source>
            <translation>번역 대상</translation>
        </message>
        <message>
            <source>Open backend settings</source>
            <translation>백엔드 설정 열기</translation>
        </message>
        <message>
            <source>Fill in example</source>
            <translation>예시 입력</translation>
        </message>
        <message>
            <source>Processing, please wait...</source>
            <translation>처리 중입니다. 잠시 기다려 주세요...</translation>
        </message>
        <message>
            <source>Write down what you want to say…</source>
            <translation>하고 싶은 말을 적어 보세요…</translation>
        </message>
        <message>
            <source>Type or paste the foreign language you want to read…</source>
            <translation>읽고 싶은 외국어를 입력하거나 붙여 넣으세요…</translation>
        </message>
        <message>
            <source>%1$@ words</source>
            <translation>%1$@자</translation>
        </message>
        <message>
            <source>Translation results will be displayed here.</source>
            <translation>번역 결과가 여기에 표시됩니다.</translation>
        </message>
        <message>
            <source>Word translation: %1$@</source>
            <translation>선택 텍스트 번역: %1$@</translation>
        </message>
        <message>
            <source>LibreOffice visible page hover reading, selection replacement and export of the entire translation.</source>
            <translation>LibreOffice 보이는 페이지 마우스오버 읽기, 선택 영역 바꾸기, 전체 번역문 내보내기.</translation>
        </message>
        <message>
            <source>Use as original text</source>
            <translation>원문에 넣고 계속 처리</translation>
        </message>
    </context>
</TS>
