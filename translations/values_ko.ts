<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ has not been configured yet, please fill it in "Settings".</source>
            <translation>%1$@이(가) 아직 구성되지 않았습니다. "설정"에서 입력해 주세요.</translation>
        </message>
        <message>
            <source>Request failed (HTTP %1$@): %2$@</source>
            <translation>요청 실패(HTTP %1$@): %2$@</translation>
        </message>
        <message>
            <source>The returned content cannot be parsed: %1$@</source>
            <translation>반환된 내용을 해석할 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>All translation backends failed:
</source>
            <translation>모든 번역 백엔드가 실패했습니다:
</translation>
        </message>
        <message>
            <source>Right side of screen</source>
            <translation>화면 오른쪽</translation>
        </message>
        <message>
            <source>Left side of screen</source>
            <translation>화면 왼쪽</translation>
        </message>
        <message>
            <source>Alien pet</source>
            <translation>외계인 펫</translation>
        </message>
        <message>
            <source>Minimalist capsule</source>
            <translation>미니멀 캡슐</translation>
        </message>
        <message>
            <source>Automatic (recommended)</source>
            <translation>자동(권장)</translation>
        </message>
        <message>
            <source>Prioritize browser scripts</source>
            <translation>브라우저 스크립트 우선</translation>
        </message>
        <message>
            <source>Prioritize accessibility</source>
            <translation>손쉬운 사용 우선</translation>
        </message>
        <message>
            <source>Always OCR</source>
            <translation>항상 OCR</translation>
        </message>
        <message>
            <source>Automatic</source>
            <translation>자동</translation>
        </message>
        <message>
            <source>Browser script</source>
            <translation>브라우저 스크립트</translation>
        </message>
        <message>
            <source>Accessibility</source>
            <translation>손쉬운 사용</translation>
        </message>
        <message>
            <source>Extract Key Points</source>
            <translation>핵심 요약</translation>
        </message>
        <message>
            <source>Explain Code</source>
            <translation>코드 설명</translation>
        </message>
        <message>
            <source>Magic wand</source>
            <translation>마술봉</translation>
        </message>
        <message>
            <source>Bullet list</source>
            <translation>글머리 기호 목록</translation>
        </message>
        <message>
            <source>Code</source>
            <translation>코드</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>이메일</translation>
        </message>
        <message>
            <source>Idea</source>
            <translation>아이디어</translation>
        </message>
        <message>
            <source>Proofread</source>
            <translation>교정</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>문서</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>언어</translation>
        </message>
        <message>
            <source>Quote</source>
            <translation>인용</translation>
        </message>
        <message>
            <source>Star</source>
            <translation>별</translation>
        </message>
        <message>
            <source>Contrast below paragraph</source>
            <translation>단락 아래 대조</translation>
        </message>
        <message>
            <source>In-situ replacement (without changing the layout, recommended)</source>
            <translation>제자리 교체(레이아웃 유지, 권장)</translation>
        </message>
        <message>
            <source>Inline append</source>
            <translation>인라인 추가</translation>
        </message>
        <message>
            <source>Hover display</source>
            <translation>마우스 오버 시 표시</translation>
        </message>
        <message>
            <source>Fuzzy learning (mouse over to display translation)</source>
            <translation>흐림 학습(마우스를 올리면 번역 표시)</translation>
        </message>
        <message>
            <source>Faithful translation</source>
            <translation>충실한 번역</translation>
        </message>
        <message>
            <source>Natural and smooth</source>
            <translation>자연스럽고 매끄럽게</translation>
        </message>
        <message>
            <source>Academic/Technical</source>
            <translation>학술/기술</translation>
        </message>
        <message>
            <source>Researching %1$@? I can help you read it.</source>
            <translation>%1$@을(를) 살펴보는 중인가요? 읽는 걸 도와드릴게요.</translation>
        </message>
        <message>
            <source>Could there be a sentence hidden here worth translating?</source>
            <translation>여기 번역할 만한 문장이 숨어 있지 않을까요?</translation>
        </message>
        <message>
            <source>I've just come around and %1$@ is still in the foreground.</source>
            <translation>한 바퀴 돌고 왔는데 %1$@은(는) 아직 앞에 있네요.</translation>
        </message>
        <message>
            <source>Take your time. Tap me when you need a translation.</source>
            <translation>천천히 하세요. 번역이 필요하면 저를 눌러 주세요.</translation>
        </message>
        <message>
            <source>I will accompany you through the contents of %1$@.</source>
            <translation>%1$@의 내용을 함께 살펴볼게요.</translation>
        </message>
        <message>
            <source>It doesn't matter if you take a rest, I'll guard this place for you.</source>
            <translation>잠깐 쉬어도 괜찮아요, 여기는 제가 지킬게요.</translation>
        </message>
        <message>
            <source>Click and I will translate %1$@ immediately.</source>
            <translation>클릭하면 바로 %1$@을(를) 번역할게요.</translation>
        </message>
        <message>
            <source>When encountering long content, I can summarize it directly.</source>
            <translation>긴 내용은 바로 요약해 드릴 수 있어요.</translation>
        </message>
        <message>
            <source>Current target: %1$@. You can start anytime.</source>
            <translation>현재 대상: %1$@. 언제든 시작할 수 있어요.</translation>
        </message>
        <message>
            <source>I am here.</source>
            <translation>여기 있어요.</translation>
        </message>
        <message>
            <source>Pop bubbles when needed.</source>
            <translation>필요할 때 말풍선을 띄울게요.</translation>
        </message>
        <message>
            <source>Observing %1$@.</source>
            <translation>%1$@을(를) 지켜보는 중.</translation>
        </message>
        <message>
            <source>Here I am, observing %1$@.</source>
            <translation>여기 있어요, %1$@을(를) 보고 있어요.</translation>
        </message>
        <message>
            <source>Found anything interesting?</source>
            <translation>재미있는 거라도 찾았어요?</translation>
        </message>
        <message>
            <source>Click the bubble next to it and I'll help you understand this.</source>
            <translation>옆의 말풍선을 클릭하면 이해하도록 도와드릴게요.</translation>
        </message>
        <message>
            <source>I am here. Take your time.</source>
            <translation>여기 있어요. 천천히 하세요.</translation>
        </message>
        <message>
            <source>Call me anytime you need me.</source>
            <translation>필요하면 언제든 불러 주세요.</translation>
        </message>
        <message>
            <source>Do you want to take a look at the content in %1$@?</source>
            <translation>%1$@의 내용을 살펴볼까요?</translation>
        </message>
        <message>
            <source>Ready whenever you are.</source>
            <translation>준비되면 언제든 시작해요.</translation>
        </message>
        <message>
            <source>The current target is %1$@ and I'm ready.</source>
            <translation>현재 대상은 %1$@이고, 준비됐어요.</translation>
        </message>
        <message>
            <source>Translate, explain or summarize, just click the bubble to get started.</source>
            <translation>번역, 설명, 요약 모두 말풍선을 클릭하면 시작돼요.</translation>
        </message>
        <message>
            <source>Mm.</source>
            <translation>응.</translation>
        </message>
        <message>
            <source>I'm here.</source>
            <translation>여기예요.</translation>
        </message>
        <message>
            <source>Ready.</source>
            <translation>준비됐어요.</translation>
        </message>
        <message>
            <source>Current application</source>
            <translation>현재 앱</translation>
        </message>
    </context>
</TS>
