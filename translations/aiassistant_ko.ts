<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Rewrite</source>
            <translation>다시 쓰기</translation>
        </message>
        <message>
            <source>Expand</source>
            <translation>확장</translation>
        </message>
        <message>
            <source>Reply</source>
            <translation>답장</translation>
        </message>
        <message>
            <source>Terminology</source>
            <translation>용어</translation>
        </message>
        <message>
            <source>Please explain the meaning, tone and key context of this passage.</source>
            <translation>이 단락의 의미, 어조, 핵심 맥락을 설명해 주세요.</translation>
        </message>
        <message>
            <source>Please summarize this paragraph and distill the main conclusions and action items.</source>
            <translation>이 단락을 요약하고 주요 결론과 실행 항목을 정리해 주세요.</translation>
        </message>
        <message>
            <source>Please polish this paragraph to maintain facts and original intent, and describe key changes.</source>
            <translation>사실과 원래 의도를 유지하면서 이 단락을 다듬고 주요 변경 사항을 설명해 주세요.</translation>
        </message>
        <message>
            <source>Please rewrite this paragraph to make it clearer and more natural.</source>
            <translation>이 단락을 더 명확하고 자연스럽게 다시 써 주세요.</translation>
        </message>
        <message>
            <source>Please expand this paragraph to include necessary details but do not make up the facts.</source>
            <translation>필요한 세부 내용을 더해 이 단락을 확장하되, 사실을 지어내지 마세요.</translation>
        </message>
        <message>
            <source>Please formulate an appropriate response based on this paragraph.</source>
            <translation>이 단락을 바탕으로 적절한 답장을 작성해 주세요.</translation>
        </message>
        <message>
            <source>Please extract and explain the key terms in this paragraph, and provide a unified translation if necessary.</source>
            <translation>이 단락의 핵심 용어를 추출해 설명하고, 필요하면 통일된 번역어를 제시해 주세요.</translation>
        </message>
        <message>
            <source>Please analyze these pictures and answer them in context.</source>
            <translation>이 이미지들을 분석하고 맥락에 맞게 답해 주세요.</translation>
        </message>
        <message>
            <source>Start by entering context, or add an image.</source>
            <translation>먼저 컨텍스트를 입력하거나 이미지를 추가하세요.</translation>
        </message>
        <message>
            <source>Add pictures to conversations</source>
            <translation>대화에 이미지 추가</translation>
        </message>
        <message>
            <source>Put text and pictures into the same continuous conversation to explain, summarize, polish and reply.</source>
            <translation>텍스트와 이미지를 하나의 연속 대화에 넣어 설명, 요약, 다듬기, 답장에 활용하세요.</translation>
        </message>
        <message>
            <source>Contextual content (optional)</source>
            <translation>컨텍스트 내용(선택)</translation>
        </message>
        <message>
            <source>Load last crawl</source>
            <translation>마지막 가져오기 불러오기</translation>
        </message>
        <message>
            <source>Paste text</source>
            <translation>텍스트 붙여넣기</translation>
        </message>
        <message>
            <source>Type or paste what you need to understand; you can also add images directly to the conversation below.</source>
            <translation>이해하고 싶은 내용을 입력하거나 붙여넣으세요. 아래 대화에 이미지를 바로 추가할 수도 있습니다.</translation>
        </message>
        <message>
            <source>Not set, you can chat directly with pictures or questions</source>
            <translation>설정되지 않음, 이미지나 질문으로 바로 대화할 수 있습니다</translation>
        </message>
        <message>
            <source>Collapse</source>
            <translation>접기</translation>
        </message>
        <message>
            <source>Edit context</source>
            <translation>컨텍스트 편집</translation>
        </message>
        <message>
            <source>You can directly upload pictures to ask questions</source>
            <translation>이미지를 올려 바로 질문할 수 있습니다</translation>
        </message>
        <message>
            <source>Context: %1$@ word</source>
            <translation>컨텍스트: %1$@자</translation>
        </message>
        <message>
            <source>Choose an action above, or ask directly below.</source>
            <translation>위에서 작업을 고르거나 아래에서 바로 질문하세요.</translation>
        </message>
        <message>
            <source>Supports continuous questioning, picture selection, picture pasting and frame selection screenshots.</source>
            <translation>연속 질문, 이미지 선택, 이미지 붙여넣기, 영역 선택 스크린샷을 지원합니다.</translation>
        </message>
        <message>
            <source>Continue asking, or add a picture and ask...</source>
            <translation>계속 질문하거나 이미지를 추가해 질문하세요...</translation>
        </message>
        <message>
            <source>Continuous dialogue</source>
            <translation>연속 대화</translation>
        </message>
        <message>
            <source>Clear conversation</source>
            <translation>대화 지우기</translation>
        </message>
        <message>
            <source>%1$@ messages</source>
            <translation>메시지 %1$@개</translation>
        </message>
        <message>
            <source>Upload pictures</source>
            <translation>이미지 업로드</translation>
        </message>
        <message>
            <source>Paste picture</source>
            <translation>이미지 붙여넣기</translation>
        </message>
        <message>
            <source>Current model fails visual ability test</source>
            <translation>현재 모델이 시각 능력 테스트를 통과하지 못했습니다</translation>
        </message>
        <message>
            <source>Paste the clipboard image, or press Ctrl+V in the input box</source>
            <translation>클립보드 이미지를 붙여넣거나 입력란에서 Ctrl+V를 누르세요</translation>
        </message>
        <message>
            <source>The current model has failed the visual understanding test, and pictures, pasted pictures, and screenshots are temporarily unavailable.</source>
            <translation>현재 모델이 시각 이해 테스트를 통과하지 못해 이미지, 이미지 붙여넣기, 스크린샷을 당분간 사용할 수 없습니다.</translation>
        </message>
        <message>
            <source>The clipboard text is longer than %1$@ characters; only its beginning was pasted.</source>
            <translation>클립보드 텍스트가 %1$@자를 넘어 앞부분만 붙여 넣었습니다.</translation>
        </message>
    </context>
</TS>
