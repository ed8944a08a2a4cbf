<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>, answered using %1$@</source>
            <translation>, %1$@(으)로 답변</translation>
        </message>
        <message>
            <source>After inserting into the selection</source>
            <translation>선택 영역 뒤에 삽입</translation>
        </message>
        <message>
            <source>After inserting into the selection, press Ctrl+Z in the original application to undo</source>
            <translation>선택 영역 뒤에 삽입했습니다. 원래 앱에서 Ctrl+Z를 눌러 실행 취소할 수 있습니다</translation>
        </message>
        <message>
            <source>Can be translated, interpreted, and copied; chat messages do not provide direct replacement.</source>
            <translation>번역, 설명, 복사할 수 있습니다. 채팅 메시지는 직접 바꿀 수 없습니다.</translation>
        </message>
        <message>
            <source>Explain</source>
            <translation>설명</translation>
        </message>
        <message>
            <source>Explain the meaning and key terms of this passage</source>
            <translation>이 글의 의미와 핵심 용어를 설명하세요</translation>
        </message>
        <message>
            <source>Original selection</source>
            <translation>원래 선택 영역</translation>
        </message>
        <message>
            <source>Original text</source>
            <translation>원문</translation>
        </message>
        <message>
            <source>Page summary</source>
            <translation>페이지 요약</translation>
        </message>
        <message>
            <source>Polish</source>
            <translation>다듬기</translation>
        </message>
        <message>
            <source>Polish results</source>
            <translation>다듬은 결과</translation>
        </message>
        <message>
            <source>Polishing, maintaining the original language, facts and intentions, only outputting the polished text without adding explanations</source>
            <translation>원래 언어, 사실, 의도를 유지하며 다듬고, 설명 없이 다듬은 텍스트만 출력하세요</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>바꾸기</translation>
        </message>
        <message>
            <source>Replace preview</source>
            <translation>바꾸기 미리보기</translation>
        </message>
        <message>
            <source>Replaced selection · Press Ctrl+Z in the original app to undo</source>
            <translation>선택 영역을 바꿨습니다 · 원래 앱에서 Ctrl+Z를 눌러 실행 취소</translation>
        </message>
        <message>
            <source>Summary of excerpts</source>
            <translation>발췌 요약</translation>
        </message>
        <message>
            <source>The WeChat window or selection has changed, please reselect the text.</source>
            <translation>WeChat 창 또는 선택 영역이 바뀌었습니다. 텍스트를 다시 선택하세요.</translation>
        </message>
        <message>
            <source>The original selection cannot be verified, please copy the translation and use it in the input box.</source>
            <translation>원래 선택 영역을 확인할 수 없습니다. 번역문을 복사해 입력란에서 사용하세요.</translation>
        </message>
        <message>
            <source>The selected text in WeChat was not read, please re-select and click Translate.</source>
            <translation>WeChat에서 선택한 텍스트를 읽지 못했습니다. 다시 선택한 뒤 번역을 클릭하세요.</translation>
        </message>
        <message>
            <source>The selected text is too long, please reduce it to less than 12,000 words.</source>
            <translation>선택한 텍스트가 너무 깁니다. 12,000자 이내로 줄이세요.</translation>
        </message>
        <message>
            <source>The text being copied is not text. Please select the text in the message and try again.</source>
            <translation>복사된 내용이 텍스트가 아닙니다. 메시지의 텍스트를 선택한 뒤 다시 시도하세요.</translation>
        </message>
        <message>
            <source>The write was sent, but verification was not completed. Please check in the original input box and press Ctrl+Z to cancel.</source>
            <translation>쓰기를 보냈지만 확인을 마치지 못했습니다. 원래 입력란을 확인하고 Ctrl+Z로 취소하세요.</translation>
        </message>
        <message>
            <source>This selection is long, please reduce it to less than 12,000 words before performing AI operations.</source>
            <translation>선택 영역이 깁니다. 12,000자 이내로 줄인 뒤 AI 작업을 실행하세요.</translation>
        </message>
        <message>
            <source>WeChat</source>
            <translation>WeChat</translation>
        </message>
        <message>
            <source>WeChat does not provide available copy selection, please re-select the text.</source>
            <translation>WeChat에서 사용할 수 있는 복사 기능이 없습니다. 텍스트를 다시 선택하세요.</translation>
        </message>
        <message>
            <source>WeChat · Select text</source>
            <translation>WeChat · 선택한 텍스트</translation>
        </message>
        <message>
            <source>original constituency</source>
            <translation>원래 선택 영역</translation>
        </message>
        <message>
            <source>The copied content is marked as a password and was not read.</source>
            <translation>복사한 내용이 비밀번호로 표시되어 있어 읽지 않았습니다.</translation>
        </message>
    </context>
</TS>
